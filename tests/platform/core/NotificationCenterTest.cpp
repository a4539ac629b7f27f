/*
 * Tests NotificationCenter delivery. Observers match by name and, when given an object, only posts
 * of that same object. A handler may remove another observer and post a nested notification while
 * a delivery is in progress.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

TEST(NotificationCenter, DeliversByNameAndObjectFilter)
{
    NotificationCenter center;
    QStringList seen;
    QObject session;
    center.addObserver("any", [&](const Notification& n) { seen << "any:" + n.object.toString(); });
    center.addObserver(
        "filtered", [&](const Notification&) { seen << "filtered"; }, QVariant::fromValue<QObject*>(&session));

    center.post("any", QStringLiteral("x"));
    // A null object pointer does not match the session filter; only the post carrying &session
    // reaches that observer.
    center.post("filtered", QVariant::fromValue<QObject*>(nullptr));
    center.post("filtered", QVariant::fromValue<QObject*>(&session));
    center.post("other");

    EXPECT_EQ(seen, QStringList({ "any:x", "filtered" }));
}

TEST(NotificationCenter, HandlersMayPostAndRemoveDuringDelivery)
{
    NotificationCenter center;
    QStringList seen;
    NotificationCenter::ObserverId second = 0;
    center.addObserver("n", [&](const Notification&) {
        seen << "first";
        center.removeObserver(second);
        center.post("inner");
    });
    second = center.addObserver("n", [&](const Notification&) { seen << "second"; });
    center.addObserver("inner", [&](const Notification&) { seen << "inner"; });

    center.post("n");
    center.post("n");

    // Removing the second observer inside the first handler keeps it from running even in the
    // current delivery, and "inner" runs nested before the outer post returns.
    EXPECT_EQ(seen, QStringList({ "first", "inner", "first", "inner" }));
}

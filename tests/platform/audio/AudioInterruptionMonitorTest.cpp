/*
 * Tests that AudioInterruptionMonitor posts interruption notifications for an AudioSession. They
 * come from two sources: logind's sleep signal on D-Bus, and the output device in use leaving the
 * device list. The fixture uses a fake logind on the session bus and a fake device list. A lambda
 * returning `inUse` tells the monitor which device plays. An observer limited to this session
 * records each notification's type and, when present, its options.
 */
#include "platform/audio/AudioInterruptionMonitor.h"
#include "platform/audio/AudioSession.h"
#include "platform/core/NotificationCenter.h"
#include "support/FakeAudioOutputDevices.h"
#include "support/FakeLogind.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
// Defaulted equality lets EXPECT_EQ compare whole lists. PrintTo, found by googletest in the same
// namespace, prints a type of 1 as "began" and any other as "ended".
struct Interruption {
    quint64 type;
    std::optional<quint64> options;
    bool operator==(const Interruption&) const = default;
};

void PrintTo(const Interruption& i, std::ostream* os)
{
    *os << (i.type == 1 ? "began" : "ended");
    if (i.options)
        *os << " options " << *i.options;
}

const Interruption began { 1, std::nullopt };
const Interruption endedResuming { 0, 1 };

// The monitor on the session bus, which stands in for the system bus, with a device list of the
// test's own; records the session's interruptions as the app's handler receives them.
class AudioInterruptionMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        // The fake has to own logind's bus name, since the monitor heeds only signals from that
        // name.
        ASSERT_TRUE(logind.holdsName());
        observer = NotificationCenter::defaultCenter().addObserver(
            audioSessionInterruptionNotification,
            [this](const Notification& n) {
                const QVariant options = n.userInfo.value(audioSessionInterruptionOptionKey);
                // A notification without the options key records nullopt, which is how `began`
                // differs from an ended one.
                interruptions.append({ n.userInfo.value(audioSessionInterruptionTypeKey).toULongLong(),
                    options.isValid() ? std::optional(options.toULongLong()) : std::nullopt });
            },
            QVariant::fromValue<QObject*>(&session));
    }

    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(observer); }

    // Waits until `count` interruptions have arrived, then for every signal sent before, so that
    // one that should not count would be there too.
    [[nodiscard]] bool receivedOnly(qsizetype count)
    {
        const bool arrived = QTest::qWaitFor([&] { return interruptions.size() >= count; });
        busRoundTrip(QDBusConnection::sessionBus());
        QCoreApplication::processEvents();
        // Fails both when too few arrived before qWaitFor's timeout and when more arrived than
        // `count`.
        return arrived && interruptions.size() == count;
    }

    AudioSession session;
    FakeLogind logind;
    FakeAudioOutputDevices devices { { "speakers", "headphones" } };
    QByteArray inUse = "headphones";
    // Declared after `session` and `devices` because members are built in declaration order, and
    // the monitor takes both by reference.
    AudioInterruptionMonitor monitor { QDBusConnection::sessionBus(), devices, [this] { return inUse; }, session };
    NotificationCenter::ObserverId observer {};
    QList<Interruption> interruptions;
};

TEST_F(AudioInterruptionMonitorTest, SleepBeginsAnInterruptionAndWakingEndsIt)
{
    logind.prepareForSleep(true);
    ASSERT_TRUE(receivedOnly(1));
    EXPECT_EQ(interruptions.last(), began);
    logind.prepareForSleep(false);
    ASSERT_TRUE(receivedOnly(2));
    EXPECT_EQ(interruptions.last(), endedResuming);
}

// Any program on the bus may send the signal; only logind's counts.
TEST_F(AudioInterruptionMonitorTest, ASleepSignalFromAnotherSenderIsIgnored)
{
    FakeLogind impostor(FakeLogind::Name::NotHeld);
    // The impostor's sleep is dropped, so the only interruption recorded is the ended one from
    // logind's wake.
    impostor.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(receivedOnly(1));
    EXPECT_EQ(interruptions.last(), endedResuming);
}

TEST_F(AudioInterruptionMonitorTest, OnlyTheDeviceInUseGoingAwayInterrupts)
{
    struct Case {
        const char* name;
        QList<QByteArray> before;
        QList<QByteArray> after;
        QByteArray inUse;
        bool interrupts;
    };
    const Case cases[] = {
        { "the device in use goes", { "speakers", "headphones" }, { "speakers" }, "headphones", true },
        { "the last device goes", { "speakers" }, {}, "speakers", true },
        { "another device goes", { "speakers", "headphones" }, { "headphones" }, "headphones", false },
        { "a device comes", { "speakers" }, { "speakers", "headphones" }, "speakers", false },
        { "the list stays", { "speakers", "headphones" }, { "speakers", "headphones" }, "headphones", false },
        { "nothing plays", { "speakers", "headphones" }, { "speakers" }, "", false },
        { "the device in use had gone before", { "speakers" }, {}, "headphones", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `inUse` is emptied before the "before" list is set, so that setup step cannot itself
        // interrupt; the real device is set afterwards.
        inUse.clear();
        devices.setOutputs(c.before);
        inUse = c.inUse;
        interruptions.clear();
        devices.setOutputs(c.after);
        // Checked straight after `setOutputs`, with no waiting, so the interruption must be posted
        // during that call. It happens only when the device in use was listed before and is
        // missing after.
        EXPECT_EQ(interruptions, c.interrupts ? QList<Interruption> { began } : QList<Interruption> {});
    }
}
} // namespace

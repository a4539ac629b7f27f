/*
 * Tests the default-route check that decides reachability, and the replaceable shared
 * Reachability. Route text follows the Linux /proc/net/route layout, with hex addresses and hex
 * flags where 1 is up and 2 is gateway. A route counts only with destination 0, the up flag set
 * and an interface the predicate accepts.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

namespace {
// Prepended to every case, so the parser must skip this header line.
const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Stands in for the interface check: only eth0 and wlan0 count, so the lo route fails.
bool usable(const QString& name)
{
    return name == QLatin1String("eth0") || name == QLatin1String("wlan0");
}

TEST(Reachability, NeedsAnUpDefaultRouteOnAUsableInterface)
{
    const struct {
        const char* routes;
        bool reachable;
    } cases[] = {
        { "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true },
        { "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
          "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
            true },
        // Only the local network.
        { "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false },
        // A default route that is down.
        { "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false },
        // A default route through an interface that is down or loopback.
        { "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasDefaultRoute(QByteArray(header) + c.routes, usable), c.reachable) << c.routes;
    // Input with not even a header line has no route.
    EXPECT_FALSE(hasDefaultRoute(QByteArray(), usable));
}

TEST(Reachability, TheSharedOneCanBeReplaced)
{
    // Replaced here, and reset with nullptr before offline is destroyed; shared() then returns a
    // different object.
    FixedReachability offline(false);
    Reachability::setShared(&offline);
    EXPECT_FALSE(Reachability::shared().isReachable());
    offline.set(true);
    EXPECT_TRUE(Reachability::shared().isReachable());
    Reachability::setShared(nullptr);
    EXPECT_NE(&Reachability::shared(), &offline);
}
} // namespace

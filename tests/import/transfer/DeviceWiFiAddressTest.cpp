/*
 * Tests deviceWiFiAddress, which picks one address from the interface list InterfaceAddresses
 * returns. Each table test installs a provider that returns a fixed list, and TearDown clears the
 * provider with nullptr. The last test reads the system list with no provider set.
 */
#include "import/transfer/DeviceWiFiAddress.h"

#include "platform/net/InterfaceAddresses.h"

#include <gtest/gtest.h>

#include <netinet/in.h>

namespace {

// Builds an entry holding a raw sockaddr_in6 for ::1, so the code under test sees an IPv6 family
// rather than an IPv4 one.
InterfaceAddress ipv6(QByteArray name)
{
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_addr.s6_addr[15] = 1;
    return { std::move(name), QByteArray(reinterpret_cast<const char*>(&address), sizeof address) };
}

class DeviceWiFiAddressTest : public ::testing::Test {
protected:
    void TearDown() override { InterfaceAddresses::setProvider(nullptr); }

    static void describe(std::optional<QList<InterfaceAddress>> interfaces)
    {
        // The provider returns its captured list on each call; nullopt stands for a list that
        // cannot be read.
        InterfaceAddresses::setProvider([interfaces] { return interfaces; });
    }
};

TEST_F(DeviceWiFiAddressTest, TakesTheFirstUsableLocalNetworkAddressInSystemOrder)
{
    using I = InterfaceAddress;
    const std::vector<std::tuple<const char*, QList<InterfaceAddress>, std::optional<QString>>> table {
        { "only loopback", { I::ipv4("lo", "127.0.0.1") }, std::nullopt },
        { "cellular and tunnels",
            { I::ipv4("wwan0", "10.1.2.3"), I::ipv4("tun0", "10.8.0.2"), I::ipv4("docker0", "172.17.0.1") },
            std::nullopt },
        { "wireless", { I::ipv4("lo", "127.0.0.1"), I::ipv4("wlp2s0", "192.168.1.5") }, u"192.168.1.5"_qs },
        { "wired before wireless", { I::ipv4("eth0", "10.0.0.2"), I::ipv4("wlan0", "192.168.1.5") }, u"10.0.0.2"_qs },
        { "predictable wired name", { I::ipv4("enp3s0", "192.168.0.9") }, u"192.168.0.9"_qs },
        { "0.0.0.0 is passed over", { I::ipv4("wlan0", "0.0.0.0"), I::ipv4("wlan1", "192.168.7.7") },
            u"192.168.7.7"_qs },
        { "IPv6 and address-less entries are passed over",
            { ipv6("wlan0"), I { "wlan0", QByteArray() }, I::ipv4("wlan0", "192.168.3.3") }, u"192.168.3.3"_qs },
        { "a name that is not UTF-8 is passed over",
            { I::ipv4("wl\xFF", "192.168.4.4"), I::ipv4("en0", "192.168.5.5") }, u"192.168.5.5"_qs },
    };
    for (const auto& [situation, interfaces, expected] : table) {
        describe(interfaces);
        EXPECT_EQ(deviceWiFiAddress(), expected) << situation;
    }
}

TEST_F(DeviceWiFiAddressTest, NoneWhenTheListCannotBeRead)
{
    describe(std::nullopt);
    EXPECT_EQ(deviceWiFiAddress(), std::nullopt);
}

TEST_F(DeviceWiFiAddressTest, SystemListHoldsLoopback)
{
    const auto interfaces = InterfaceAddresses::list();
    ASSERT_TRUE(interfaces);
    EXPECT_TRUE(std::any_of(interfaces->cbegin(), interfaces->cend(),
        [](const InterfaceAddress& entry) { return entry.name == "lo" && entry.family() == AF_INET; }));
}

} // namespace

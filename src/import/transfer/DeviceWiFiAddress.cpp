/*
 * Finds the first IPv4 address of a wireless or wired LAN interface and formats it as numeric text
 * with getnameinfo.
 */
#include "import/transfer/DeviceWiFiAddress.h"

#include "platform/net/HttpQuery.h"
#include "platform/net/InterfaceAddresses.h"

#include <netdb.h>
#include <sys/socket.h>

namespace {
bool isLocalNetworkInterface(const QString& name)
{
    // Matching is by name prefix only: "wlan0", "en0" and "eth0" pass, "lo0" does not.
    return name.startsWith(u"wl") || name.startsWith(u"en") || name.startsWith(u"eth");
}
} // namespace

std::optional<QString> deviceWiFiAddress()
{
    const auto interfaces = InterfaceAddresses::list();
    if (!interfaces)
        return std::nullopt;
    for (const InterfaceAddress& entry : *interfaces) {
        // Entries with no address, or with an address that is not IPv4, are skipped.
        if (entry.socketAddress.isEmpty() || entry.family() != AF_INET)
            continue;
        const auto name = strictUtf8(entry.name);
        // A name that is not valid UTF-8 is skipped.
        if (!name || !isLocalNetworkInterface(*name))
            continue;
        // host starts zeroed, so a failed getnameinfo leaves an empty string. That empty string is
        // skipped below, as is 0.0.0.0.
        char host[NI_MAXHOST] = {};
        ::getnameinfo(reinterpret_cast<const sockaddr*>(entry.socketAddress.constData()),
            socklen_t(entry.socketAddress.size()), host, sizeof host, nullptr, 0, NI_NUMERICHOST);
        const QString text = QString::fromUtf8(host);
        if (!text.isEmpty() && text != u"0.0.0.0")
            return text;
    }
    return std::nullopt;
}

/*
 * Lists the machine's interface addresses, either from getifaddrs or from a provider installed
 * with setProvider, which list() prefers whenever one is set. Each entry keeps the interface name
 * and its own copy of the socket address bytes, sized by family, so the list holds no pointer into
 * the buffer getifaddrs returns. family() reads the family back out of those copied bytes.
 */
#include "platform/net/InterfaceAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <memory>

namespace {
// While this is empty, list() falls back to the system's list.
InterfaceAddresses::Provider provider;

// Copies only the bytes of the address's own structure; families other than IPv4 and IPv6 get the
// size of a plain sockaddr.
qsizetype socketAddressLength(const sockaddr* address)
{
    switch (address->sa_family) {
    case AF_INET:
        return sizeof(sockaddr_in);
    case AF_INET6:
        return sizeof(sockaddr_in6);
    default:
        return sizeof(sockaddr);
    }
}

std::optional<QList<InterfaceAddress>> systemList()
{
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return std::nullopt;
    // Frees the system's list on every return path, once the entries have copied what they need
    // from it.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(first, &::freeifaddrs);
    QList<InterfaceAddress> entries;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        InterfaceAddress address { QByteArray(entry->ifa_name), QByteArray() };
        // An entry without an address keeps an empty socketAddress, and family() then gives
        // AF_UNSPEC for it.
        if (entry->ifa_addr)
            address.socketAddress
                = QByteArray(reinterpret_cast<const char*>(entry->ifa_addr), socketAddressLength(entry->ifa_addr));
        entries.append(address);
    }
    return entries;
}
} // namespace

int InterfaceAddress::family() const
{
    // Bytes too short to hold the family field, an empty address among them, count as AF_UNSPEC.
    if (socketAddress.size() < qsizetype(sizeof(sa_family_t)))
        return AF_UNSPEC;
    return reinterpret_cast<const sockaddr*>(socketAddress.constData())->sa_family;
}

InterfaceAddress InterfaceAddress::ipv4(QByteArray name, const char* dotted)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, dotted, &address.sin_addr);
    return { std::move(name), QByteArray(reinterpret_cast<const char*>(&address), sizeof address) };
}

namespace InterfaceAddresses {

std::optional<QList<InterfaceAddress>> list()
{
    return provider ? provider() : systemList();
}

void setProvider(Provider newProvider)
{
    provider = std::move(newProvider);
}

} // namespace InterfaceAddresses

#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// One entry of the system's list of interface addresses.
struct InterfaceAddress {
    QByteArray name;
    // The socket address (sockaddr_in, sockaddr_in6, ...) as bytes; empty when the entry has none.
    QByteArray socketAddress;

    [[nodiscard]] int family() const;
    // An entry with an IPv4 address in dotted form, as tests describe interfaces.
    [[nodiscard]] static InterfaceAddress ipv4(QByteArray name, const char* dotted);
};

namespace InterfaceAddresses {
using Provider = std::function<std::optional<QList<InterfaceAddress>>()>;

// The system's interface addresses (getifaddrs) in its order; none when it cannot list them.
// Main thread only, like the provider it may call.
[[nodiscard]] std::optional<QList<InterfaceAddress>> list();
// Tests describe the machine's interfaces; an empty provider restores the system's list.
void setProvider(Provider provider);
} // namespace InterfaceAddresses

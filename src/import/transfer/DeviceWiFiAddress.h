#pragma once

#include <QString>

#include <optional>

// The numeric IPv4 address to show in the transfer link: the first usable address of a wireless
// ("wl...") or wired LAN ("en...", "eth...") interface, in the order the system lists them. None
// when there is none, for instance with only a loopback or a cellular address.
[[nodiscard]] std::optional<QString> deviceWiFiAddress();

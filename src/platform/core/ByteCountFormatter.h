#pragma once

#include <QString>

// Byte counts as the user reads file sizes: decimal units (1 kB = 1000 bytes) in the current
// locale, one decimal.
namespace ByteCountFormatter {
[[nodiscard]] QString fileSizeText(quint64 byteCount);
} // namespace ByteCountFormatter

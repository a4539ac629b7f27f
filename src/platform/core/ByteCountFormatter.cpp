/*
 * Formats byte counts in SI units with one decimal. It first clamps counts beyond qint64's range,
 * which the signed formatter cannot take.
 */
#include "platform/core/ByteCountFormatter.h"

#include <QLocale>

#include <limits>

namespace ByteCountFormatter {
QString fileSizeText(quint64 byteCount)
{
    const auto bytes = static_cast<qint64>(std::min<quint64>(byteCount, std::numeric_limits<qint64>::max()));
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}
} // namespace ByteCountFormatter

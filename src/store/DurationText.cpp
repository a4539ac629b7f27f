/*
 * Formats a count of seconds as clock text. Negative values, NaN, infinities and values too large
 * for qint64 are turned away first.
 */
#include "store/DurationText.h"

#include <cmath>
#include <limits>

QString durationText(double seconds)
{
    // 2^63 is the first double past the largest 64-bit integer.
    constexpr double beyondInt64 = 9223372036854775808.0;
    // Rounds up: 59.2 seconds reads "01:00"; 3725 seconds gives r = 125, which reads "1:02:05".
    const double whole = std::isfinite(seconds) ? std::ceil(seconds) : -1;
    if (whole < 0 || whole >= beyondInt64)
        return QStringLiteral("00:00");
    const auto s = static_cast<qint64>(whole);
    const qint64 r = s % 3600;
    const qint64 minutes = r / 60;
    const qint64 secs = r % 60;
    if (s < 3600)
        return QString::asprintf("%02lld:%02lld", minutes, secs);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, minutes, secs);
}

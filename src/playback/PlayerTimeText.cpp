#include "playback/PlayerTimeText.h"

#include <cmath>

QString playerTimeText(double seconds)
{
    // Past 2^62 seconds the rounded value no longer fits the arithmetic below.
    constexpr double largest = 4611686018427387904.0;
    if (!std::isfinite(seconds) || std::abs(seconds) >= largest)
        return QStringLiteral("0:00");
    // Players never report negative times; one would show as its magnitude.
    const qint64 total = std::llround(std::abs(seconds));
    if (seconds >= 3600)
        return QString::asprintf("%02lld:%02lld:%02lld", total / 3600, total % 3600 / 60, total % 60);
    return QString::asprintf("%02lld:%02lld", total / 60, total % 60);
}

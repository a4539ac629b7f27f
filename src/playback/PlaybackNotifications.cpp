/*
 * Posts playback notifications on the default center and reads numbers out of their payloads. post
 * wraps a given position in a QVariant, or sends an invalid one when none is given. numberValue
 * takes integer types whole and finite floats cut toward zero, so 2.7 gives 2.
 */
#include "playback/PlaybackNotifications.h"

#include <cmath>

void PlaybackNotification::post(const QString& name, std::optional<qint64> position)
{
    NotificationCenter::defaultCenter().post(name, position ? QVariant::fromValue(*position) : QVariant());
}

std::optional<qint64> PlaybackNotification::numberValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        if (std::isfinite(value.toDouble()))
            return static_cast<qint64>(value.toDouble());
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

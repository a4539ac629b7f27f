#pragma once

#include "platform/core/NotificationCenter.h"

#include <QString>

#include <optional>

// The notifications that drive playback between the screens, PlayerEnvironment and the engine.
namespace PlaybackNotification {
inline const QString startGettingDownloadSongInformation = QStringLiteral("startGettingDownloadSongInformation");
inline const QString GettingInformation = QStringLiteral("GettingInformation");
inline const QString updateDownloadPlaybackTime = QStringLiteral("updateDownloadPlaybackTime");
inline const QString updateDownloadTime = QStringLiteral("updateDownloadTime");
inline const QString nextAction = QStringLiteral("next_Action");
inline const QString previousAction = QStringLiteral("previous_Action");
// Posted by the engine each time its playing flag changes.
inline const QString playingStateChanged = QStringLiteral("playingStateChanged");

// Posts `name` on the default center, with a queue position as its object when one is given.
void post(const QString& name, std::optional<qint64> position = std::nullopt);
// The integer a value holds when it is a number; none for anything else.
[[nodiscard]] std::optional<qint64> numberValue(const QVariant& value);
} // namespace PlaybackNotification

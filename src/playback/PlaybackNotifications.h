#pragma once

#include <QString>

// The notifications that drive playback between the screens, PlayerEnvironment and the engine.
namespace PlaybackNotification {
inline const QString startGettingDownloadSongInformation = QStringLiteral("startGettingDownloadSongInformation");
inline const QString GettingInformation = QStringLiteral("GettingInformation");
inline const QString updateDownloadPlaybackTime = QStringLiteral("updateDownloadPlaybackTime");
inline const QString updateDownloadTime = QStringLiteral("updateDownloadTime");
inline const QString nextAction = QStringLiteral("next_Action");
inline const QString previousAction = QStringLiteral("previous_Action");
} // namespace PlaybackNotification

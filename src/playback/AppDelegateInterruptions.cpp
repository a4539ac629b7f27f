/*
 * Turns audio-session interruptions into pause and resume. On a beginning, the code records
 * whether anything was playing and pauses. On an ending, it resumes only that playback, and only
 * when the system hints at resuming or the app is active.
 */
#include "app/AppDelegate.h"

#include "platform/audio/AudioSession.h"
#include "platform/core/ApplicationState.h"
#include "platform/core/Console.h"
#include "playback/PlaybackNotifications.h"

#include <QCoreApplication>

using namespace PlaybackNotification;

// May arrive on any thread: the user info is read here, the rest happens on the main thread.
void AppDelegate::handleInterruption(const Notification& notification)
{
    const QVariant typeValue = notification.userInfo.value(audioSessionInterruptionTypeKey);
    const auto type = numberValue(typeValue);
    // A missing or non-numeric type is logged with its raw value, or "nil", and the notification
    // is dropped.
    if (!type) {
        Console::print(QStringLiteral("notification.userInfo?[AVAudioSessionInterruptionTypeKey] ")
            + (typeValue.isValid() ? typeValue.toString() : QStringLiteral("nil")));
        return;
    }
    // A missing options value counts as 0, meaning no resume hint.
    const quint64 options
        = static_cast<quint64>(numberValue(notification.userInfo.value(audioSessionInterruptionOptionKey)).value_or(0));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = QPointer<AppDelegate>(this), type = *type, options] {
            // The QPointer turns the queued call into nothing if the delegate was destroyed before
            // it ran.
            if (!weak)
                return;
            if (type == static_cast<qint64>(AudioSession::InterruptionType::Began))
                weak->interruptionBegan();
            else if (type == static_cast<qint64>(AudioSession::InterruptionType::Ended))
                weak->interruptionEnded(options);
        },
        Qt::QueuedConnection);
}

void AppDelegate::interruptionBegan()
{
    // Either the engine's flag or the player itself counts, so a player sounding without the flag
    // is still resumed later.
    wasPlayingBeforeInterruption = isPlaying() || (avPlayer && avPlayer->isPlaying());
    pauseAndPublish();
}

void AppDelegate::interruptionEnded(quint64 options)
{
    if (!wasPlayingBeforeInterruption || !avPlayer)
        return;
    // Cleared before the checks below, so an ending that does not resume also ends the wait.
    wasPlayingBeforeInterruption = false;
    const bool shouldResume = (options & AudioSession::interruptionOptionShouldResume) != 0;
    if (!shouldResume && ApplicationState::current() != Qt::ApplicationActive)
        return;
    // Without the session playback stays paused.
    if (!AudioSession::shared().setActive(true))
        return;
    playAndPublish();
}

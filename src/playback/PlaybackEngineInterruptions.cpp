/*
 * Handles audio-session interruptions. handleInterruption reads the type and the options from the
 * user info on whatever thread the notification arrives. It then queues the matching call onto the
 * main thread. Began records whether anything was sounding and pauses. Ended resumes only when
 * that record is set and a player exists. It also needs either the system to ask for a resume or
 * the app to be active, and the session to activate.
 */
#include "playback/PlaybackEngine.h"

#include "platform/audio/AudioSession.h"
#include "platform/core/ApplicationState.h"
#include "platform/core/Console.h"

#include <QCoreApplication>

#include <cmath>

namespace {
// The integer a value holds when it is a number; none for anything else.
std::optional<qint64> numberValue(const QVariant& value)
{
    // Integer types are taken whole. Finite floats are cut toward zero, so 1.9 gives 1. NaN,
    // infinities and every other type give none.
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
} // namespace

// May arrive on any thread: the user info is read here, the rest happens on the main thread.
void PlaybackEngine::handleInterruption(const Notification& notification)
{
    const QVariant typeValue = notification.userInfo.value(audioSessionInterruptionTypeKey);
    const auto type = numberValue(typeValue);
    // A type that is missing or not a number is logged as it arrived and changes nothing.
    if (!type) {
        Console::print(QStringLiteral("notification.userInfo?[AVAudioSessionInterruptionTypeKey] ")
            + (typeValue.isValid() ? typeValue.toString() : QStringLiteral("nil")));
        return;
    }
    const quint64 options
        = static_cast<quint64>(numberValue(notification.userInfo.value(audioSessionInterruptionOptionKey)).value_or(0));
    // Queued on the application object, so the call runs on the main thread. It is skipped if the
    // engine was deleted in the meantime.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = QPointer(this), type = *type, options] {
            if (!weak)
                return;
            // Type values other than Began and Ended are ignored.
            if (type == static_cast<qint64>(AudioSession::InterruptionType::Began))
                weak->interruptionBegan();
            else if (type == static_cast<qint64>(AudioSession::InterruptionType::Ended))
                weak->interruptionEnded(options);
        },
        Qt::QueuedConnection);
}

void PlaybackEngine::interruptionBegan()
{
    // Either the engine's flag or the player's own state counts as playing.
    wasPlayingBeforeInterruption_ = isPlaying_ || (avPlayer_ && avPlayer_->isPlaying());
    pauseAndPublish();
}

void PlaybackEngine::interruptionEnded(quint64 options)
{
    if (!wasPlayingBeforeInterruption_ || !avPlayer_)
        return;
    // The record is cleared before the checks below, so an end that does not resume leaves nothing
    // for a later end to resume.
    wasPlayingBeforeInterruption_ = false;
    const bool shouldResume = (options & AudioSession::interruptionOptionShouldResume) != 0;
    if (!shouldResume && ApplicationState::current() != Qt::ApplicationActive)
        return;
    // Without the session playback stays paused.
    if (!AudioSession::shared().setActive(true))
        return;
    playAndPublish();
}

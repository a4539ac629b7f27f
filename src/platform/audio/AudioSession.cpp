/*
 * Keeps the session's category and activation in plain fields: both setters store the value and
 * answer true, and the error argument is never written. shared() and setShared() go through
 * ReplaceableShared. Interruption posts build a user info map and hand it to the default
 * notification center with this session as the object.
 */
#include "platform/audio/AudioSession.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/ReplaceableShared.h"

AudioSession& AudioSession::shared()
{
    return ReplaceableShared<AudioSession>::get();
}

void AudioSession::setShared(AudioSession* session)
{
    ReplaceableShared<AudioSession>::replace(session);
}

bool AudioSession::setCategory(Category category)
{
    category_ = category;
    return true;
}

bool AudioSession::setActive(bool active, QString*)
{
    active_ = active;
    return true;
}

void AudioSession::postInterruptionBegan()
{
    postInterruption(InterruptionType::Began, 0);
}

void AudioSession::postInterruptionEnded(bool shouldResume)
{
    postInterruption(InterruptionType::Ended, shouldResume ? interruptionOptionShouldResume : 0);
}

void AudioSession::postInterruption(InterruptionType type, quint64 options)
{
    QVariantMap userInfo { { audioSessionInterruptionTypeKey, static_cast<quint64>(type) } };
    // A began interruption carries only its type, so the 0 options that postInterruptionBegan
    // passes are dropped.
    if (type == InterruptionType::Ended)
        userInfo.insert(audioSessionInterruptionOptionKey, options);
    NotificationCenter::defaultCenter().post(
        audioSessionInterruptionNotification, QVariant::fromValue<QObject*>(this), userInfo);
}

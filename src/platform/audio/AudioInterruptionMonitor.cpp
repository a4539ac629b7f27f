#include "platform/audio/AudioInterruptionMonitor.h"

#include "platform/audio/AudioOutputDevices.h"
#include "platform/audio/AudioSession.h"

AudioInterruptionMonitor::AudioInterruptionMonitor(QDBusConnection systemBus, AudioOutputDevices& devices,
    DeviceInUse deviceInUse, AudioSession& session, QObject* parent)
    : QObject(parent)
    , devices_(devices)
    , deviceInUse_(std::move(deviceInUse))
    , session_(session)
    , outputs_(devices.outputs())
{
    // Naming logind as the sender keeps other programs on the bus from pausing the app.
    systemBus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
    connect(&devices_, &AudioOutputDevices::outputsChanged, this, &AudioInterruptionMonitor::outputsChanged);
}

// Waking brings back the sound the system took away: playback may resume.
void AudioInterruptionMonitor::prepareForSleep(bool sleeping)
{
    if (sleeping)
        session_.postInterruptionBegan();
    else
        session_.postInterruptionEnded(true);
}

void AudioInterruptionMonitor::outputsChanged()
{
    const QList<QByteArray> outputs = devices_.outputs();
    const QByteArray inUse = deviceInUse_();
    const bool wentAway = !inUse.isEmpty() && outputs_.contains(inUse) && !outputs.contains(inUse);
    outputs_ = outputs;
    if (wentAway)
        session_.postInterruptionBegan();
}

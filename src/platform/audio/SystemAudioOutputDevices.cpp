#include "platform/audio/SystemAudioOutputDevices.h"

#include "platform/audio/SoundServer.h"
#include "platform/audio/SoundServerLoading.h"

#include <QPointer>

namespace {
QList<QByteArray> soundServerOutputs()
{
    SoundServer* server = SoundServer::loaded();
    return server ? server->outputs() : QList<QByteArray>();
}
} // namespace

SystemAudioOutputDevices::SystemAudioOutputDevices(Reader read, QObject* parent)
    : AudioOutputDevices(parent)
    , read_(read ? std::move(read) : Reader(soundServerOutputs))
    , outputs_(read_())
{
    poll_ = Scheduler::shared().scheduleRepeating(pollInterval, [self = QPointer(this)] {
        if (self)
            self->refresh();
    });
    // The list is there as soon as the first player opens, for the player to resume on.
    connect(&SoundServerLoading::shared(), &SoundServerLoading::loaded, this, &SystemAudioOutputDevices::refresh);
}

SystemAudioOutputDevices::~SystemAudioOutputDevices()
{
    Scheduler::shared().cancel(*poll_);
}

void SystemAudioOutputDevices::refresh()
{
    QList<QByteArray> outputs = read_();
    if (outputs == outputs_)
        return;
    outputs_ = std::move(outputs);
    emit outputsChanged();
}

/*
 * Keeps the list of output ids and emits outputsChanged only when a fresh read differs from it,
 * reading again on Qt's change signal and on a repeating poll.
 */
#include "platform/audio/SystemAudioOutputDevices.h"

#include <QAudioDevice>
#include <QPointer>

namespace {
QList<QByteArray> qtOutputs()
{
    QList<QByteArray> ids;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        ids.append(device.id());
    return ids;
}
} // namespace

SystemAudioOutputDevices::SystemAudioOutputDevices(Reader read, QObject* parent)
    : AudioOutputDevices(parent)
    , read_(read ? std::move(read) : Reader(qtOutputs))
    , outputs_(read_())
{
    connect(&devices_, &QMediaDevices::audioOutputsChanged, this, &SystemAudioOutputDevices::refresh);
    // The QPointer keeps the poll from refreshing an object that is already gone.
    poll_ = Scheduler::shared().scheduleRepeating(pollInterval, [self = QPointer(this)] {
        if (self)
            self->refresh();
    });
}

SystemAudioOutputDevices::~SystemAudioOutputDevices()
{
    Scheduler::shared().cancel(*poll_);
}

void SystemAudioOutputDevices::refresh()
{
    QList<QByteArray> outputs = read_();
    // Equal lists, order included, emit nothing.
    if (outputs == outputs_)
        return;
    outputs_ = std::move(outputs);
    emit outputsChanged();
}

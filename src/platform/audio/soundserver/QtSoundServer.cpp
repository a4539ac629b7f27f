/*
 * Wraps Qt Multimedia's devices as the plug-in's output devices: the default output, every
 * output's id, and a format each device plays.
 */
#include "platform/audio/soundserver/QtSoundServer.h"

#include "platform/audio/soundserver/QtAudioOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <algorithm>

namespace {
class QtAudioOutputDevice final : public AudioOutputDevice {
public:
    explicit QtAudioOutputDevice(QAudioDevice device)
        : device_(std::move(device))
    { }

    [[nodiscard]] QByteArray id() const override { return device_.id(); }

    // Tries the wanted format first, then that format at the device's preferred rate, then also
    // with the preferred channel count held to mono or stereo. For example, 44100 Hz stereo on a
    // device preferring 48000 Hz and 6 channels gives 48000 Hz stereo.
    [[nodiscard]] QAudioFormat formatFor(const QAudioFormat& wanted) const override
    {
        if (device_.isFormatSupported(wanted))
            return wanted;
        const QAudioFormat preferred = device_.preferredFormat();
        QAudioFormat format = wanted;
        format.setSampleRate(preferred.sampleRate());
        if (!device_.isFormatSupported(format))
            format.setChannelCount(std::clamp(preferred.channelCount(), 1, 2));
        return format;
    }

    [[nodiscard]] std::unique_ptr<AudioOutput> open() const override { return makeQtAudioOutput(device_); }

private:
    QAudioDevice device_;
};
} // namespace

std::shared_ptr<const AudioOutputDevice> QtSoundServer::defaultOutput()
{
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // With no default device the caller gets nullptr rather than a device wrapping a null one.
    if (device.isNull())
        return nullptr;
    return std::make_shared<QtAudioOutputDevice>(std::move(device));
}

QList<QByteArray> QtSoundServer::outputs()
{
    QList<QByteArray> ids;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        ids.append(device.id());
    return ids;
}

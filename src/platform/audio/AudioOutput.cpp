/*
 * Picks the output device, builds the matching output and settles the stream format; a null device
 * stands for silent output.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/QtAudioOutput.h"

#include <QMediaDevices>

QAudioDevice AudioOutput::chooseDevice()
{
    if (qEnvironmentVariable("TUNEVALE_AUDIO_OUTPUT") == QLatin1String("null"))
        return {};
    return QMediaDevices::defaultAudioOutput();
}

std::unique_ptr<AudioOutput> AudioOutput::make(const QAudioDevice& device)
{
    if (device.isNull())
        return std::make_unique<NullAudioOutput>();
    return makeQtAudioOutput(device);
}

QAudioFormat AudioOutput::formatFor(const QAudioDevice& device, int sampleRate, int channelCount)
{
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(sampleRate);
    format.setChannelCount(std::clamp(channelCount, 1, 2));
    // The device's preferred rate is tried first, and its channel count only if that still fails.
    // For example, 44,100 Hz mono on a device that refuses it becomes 48,000 Hz mono, then 48,000
    // Hz stereo if needed.
    if (device.isNull() || device.isFormatSupported(format))
        return format;
    const QAudioFormat preferred = device.preferredFormat();
    format.setSampleRate(preferred.sampleRate());
    if (!device.isFormatSupported(format))
        format.setChannelCount(std::clamp(preferred.channelCount(), 1, 2));
    return format;
}

#include "platform/audio/AudioOutput.h"

#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/SoundServer.h"

std::shared_ptr<const AudioOutputDevice> AudioOutput::chooseDevice()
{
    if (qEnvironmentVariable("TUNEVALE_AUDIO_OUTPUT") == QLatin1String("null"))
        return nullptr;
    return SoundServer::shared().defaultOutput();
}

std::unique_ptr<AudioOutput> AudioOutput::make(const AudioOutputDevice* device)
{
    if (!device)
        return std::make_unique<NullAudioOutput>();
    return device->open();
}

QAudioFormat AudioOutput::formatFor(const AudioOutputDevice* device, int sampleRate, int channelCount)
{
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(sampleRate);
    format.setChannelCount(std::clamp(channelCount, 1, 2));
    return device ? device->formatFor(format) : format;
}

#pragma once

#include "platform/audio/AudioOutput.h"

#include <QByteArray>
#include <QList>
#include <QtPlugin>

#include <memory>

// One output device of the sound server, as a player opens it. Made on the main thread, then
// used on the audio thread.
class AudioOutputDevice {
public:
    virtual ~AudioOutputDevice() = default;
    [[nodiscard]] virtual QByteArray id() const = 0;
    // The format closest to `wanted` that the device plays.
    [[nodiscard]] virtual QAudioFormat formatFor(const QAudioFormat& wanted) const = 0;
    [[nodiscard]] virtual std::unique_ptr<AudioOutput> open() const = 0;
};

// The sound server (PulseAudio or PipeWire) through Qt Multimedia, which links a dozen libraries
// of its own (the server's client, codecs): it lives in the plug-in tunevale_sound_server, loaded
// at the first play rather than at every start. Main thread.
class SoundServer {
public:
    virtual ~SoundServer() = default;

    // Loads the plug-in on the first call.
    static SoundServer& shared();
    // The plug-in's server once a player has reached it; nullptr before.
    static SoundServer* loaded();

    // The system's default output; none when there is no device.
    [[nodiscard]] virtual std::shared_ptr<const AudioOutputDevice> defaultOutput() = 0;
    // The ids of the outputs the system offers.
    [[nodiscard]] virtual QList<QByteArray> outputs() = 0;
};

#define SoundServer_iid "org.tunevale.SoundServer/1.0"
Q_DECLARE_INTERFACE(SoundServer, SoundServer_iid)

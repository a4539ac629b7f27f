#pragma once

#include "platform/audio/AudioOutputDevices.h"
#include "platform/core/Scheduler.h"

#include <chrono>
#include <functional>
#include <optional>

// The outputs the sound server offers (PulseAudio or PipeWire), read every second: Qt 6.4 keeps
// its list current but never signals a change on Linux. Until a player has reached the sound
// server, which is loaded at the first play, the list is empty: no output is in use before.
class SystemAudioOutputDevices final : public AudioOutputDevices {
    Q_OBJECT
public:
    using Reader = std::function<QList<QByteArray>()>;
    static constexpr std::chrono::milliseconds pollInterval { 1000 };

    // `read` lists the outputs' ids; the sound server's list unless a test gives its own.
    explicit SystemAudioOutputDevices(Reader read = {}, QObject* parent = nullptr);
    ~SystemAudioOutputDevices() override;

    [[nodiscard]] QList<QByteArray> outputs() const override { return outputs_; }

private:
    void refresh();

    Reader read_;
    QList<QByteArray> outputs_;
    std::optional<Scheduler::TaskId> poll_;
};

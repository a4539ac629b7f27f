#pragma once

#include "platform/audio/AudioOutputDevices.h"
#include "platform/core/Scheduler.h"

#include <QMediaDevices>

#include <chrono>
#include <functional>
#include <optional>

// The outputs Qt Multimedia finds (PulseAudio or PipeWire). Qt 6.4 keeps its list current but
// never signals a change on Linux, so the list is also read again every second.
class SystemAudioOutputDevices final : public AudioOutputDevices {
    Q_OBJECT
public:
    using Reader = std::function<QList<QByteArray>()>;
    static constexpr std::chrono::milliseconds pollInterval { 1000 };

    // `read` lists the outputs' ids; Qt Multimedia's list unless a test gives its own.
    explicit SystemAudioOutputDevices(Reader read = {}, QObject* parent = nullptr);
    ~SystemAudioOutputDevices() override;

    [[nodiscard]] QList<QByteArray> outputs() const override { return outputs_; }

private:
    void refresh();

    Reader read_;
    QMediaDevices devices_;
    QList<QByteArray> outputs_;
    std::optional<Scheduler::TaskId> poll_;
};

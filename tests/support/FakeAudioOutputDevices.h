/*
 * Hands out a list of output ids that the test replaces, and tells listeners each time it does.
 */
#pragma once

#include "platform/audio/AudioOutputDevices.h"

// Outputs that the test plugs in and pulls out.
class FakeAudioOutputDevices final : public AudioOutputDevices {
    Q_OBJECT
public:
    explicit FakeAudioOutputDevices(QList<QByteArray> outputs)
        : outputs_(std::move(outputs))
    { }

    [[nodiscard]] QList<QByteArray> outputs() const override { return outputs_; }
    void setOutputs(QList<QByteArray> outputs)
    {
        outputs_ = std::move(outputs);
        // Emitted even when the new list equals the old one.
        emit outputsChanged();
    }

private:
    QList<QByteArray> outputs_;
};

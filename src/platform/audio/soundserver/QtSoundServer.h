#pragma once

#include "platform/audio/SoundServer.h"

#include <QObject>

// The plug-in's sound server: Qt Multimedia's devices and sinks.
class QtSoundServer final : public QObject, public SoundServer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundServer_iid)
    Q_INTERFACES(SoundServer)
public:
    [[nodiscard]] std::shared_ptr<const AudioOutputDevice> defaultOutput() override;
    [[nodiscard]] QList<QByteArray> outputs() override;
};

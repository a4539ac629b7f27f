#pragma once

#include <QObject>

// Tells that the sound server's plug-in has been loaded, once, on the main thread: the outputs
// can be read from then on.
class SoundServerLoading : public QObject {
    Q_OBJECT
public:
    static SoundServerLoading& shared();

signals:
    void loaded();
};

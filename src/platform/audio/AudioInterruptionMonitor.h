#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>

#include <functional>

class AudioOutputDevices;
class AudioSession;

// What interrupts audio on this system, told as the audio session's interruptions: the system
// preparing for sleep begins one and waking ends it; the output device in use going away begins
// one. Main thread only.
class AudioInterruptionMonitor : public QObject {
    Q_OBJECT
public:
    // The id of the output device that plays; empty when none does.
    using DeviceInUse = std::function<QByteArray()>;

    // Listens to logind on `systemBus` and watches `devices`. Nothing is heard from a bus that is
    // not connected.
    AudioInterruptionMonitor(QDBusConnection systemBus, AudioOutputDevices& devices, DeviceInUse deviceInUse,
        AudioSession& session, QObject* parent = nullptr);

private slots:
    void prepareForSleep(bool sleeping);

private:
    void outputsChanged();

    AudioOutputDevices& devices_;
    DeviceInUse deviceInUse_;
    AudioSession& session_;
    QList<QByteArray> outputs_;
};

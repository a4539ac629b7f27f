#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

// The audio output devices the system offers, by id, and a signal whenever that list changes.
// Main thread only.
class AudioOutputDevices : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] virtual QList<QByteArray> outputs() const = 0;

signals:
    void outputsChanged();
};

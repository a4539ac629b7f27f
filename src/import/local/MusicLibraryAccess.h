#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The hub's music-library action: opens the picker when the app may read the music library,
// sends the user to the app's settings when it may not, and asks first when nobody has answered.
class MusicLibraryAccess : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showMusicPicker READ showMusicPicker WRITE setShowMusicPicker NOTIFY showMusicPickerChanged)

public:
    using QObject::QObject;

    [[nodiscard]] bool showMusicPicker() const { return showMusicPicker_; }
    void setShowMusicPicker(bool show);

    Q_INVOKABLE void open();

signals:
    void showMusicPickerChanged();

private:
    bool showMusicPicker_ = false;
};

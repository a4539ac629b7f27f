/*
 * Chooses what the music-library action does from the current authorization status: show the
 * picker, open the app's settings, or ask and show the picker once the answer is authorized.
 */
#include "import/local/MusicLibraryAccess.h"

#include "platform/audio/MediaLibraryAuthorization.h"

#include <QPointer>

void MusicLibraryAccess::open()
{
    using Status = MediaLibraryAuthorization::AuthorizationStatus;
    auto& authorization = MediaLibraryAuthorization::shared();
    switch (authorization.authorizationStatus()) {
    case Status::authorized:
        setShowMusicPicker(true);
        return;
    case Status::denied:
    case Status::restricted:
        authorization.openSettings();
        return;
    case Status::notDetermined:
        // The answer may arrive after this object is gone, so it is reached through a QPointer.
        // Any answer other than authorized leaves the picker hidden.
        authorization.requestAuthorization([self = QPointer(this)](Status answer) {
            if (self && answer == Status::authorized)
                self->setShowMusicPicker(true);
        });
        return;
    }
}

void MusicLibraryAccess::setShowMusicPicker(bool show)
{
    if (showMusicPicker_ == show)
        return;
    showMusicPicker_ = show;
    emit showMusicPickerChanged();
}

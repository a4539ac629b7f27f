#pragma once

#include "import/cloud/GoogleDriveAPI.h"

#include <QMetaObject>
#include <QObject>

#include <memory>

// The app's signed-in Google Drive session: its Drive client, none at launch. The import hub's
// Google Drive sign-in installs and clears it; the Google Drive folder screen reads it for every
// listing and download. It outlives the hub's screens, and ends by itself when Google refuses the
// sign-in's refresh token. Main thread.
class GoogleDriveSession : public QObject {
    Q_OBJECT
public:
    static GoogleDriveSession& shared();

    [[nodiscard]] const std::shared_ptr<GoogleDriveAPI>& googleAPIs() const { return googleAPIs_; }
    // Replaces any earlier client; null ends the session.
    void setGoogleAPIs(std::shared_ptr<GoogleDriveAPI> googleAPIs);

signals:
    void googleAPIsChanged();

private:
    std::shared_ptr<GoogleDriveAPI> googleAPIs_;
    QMetaObject::Connection signInEnded_;
};

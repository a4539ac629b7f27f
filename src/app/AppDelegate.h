#pragma once

#include "ads/AppOpenAdController.h"
#include "import/cloud/SignInRedirects.h"
#include "platform/core/NotificationCenter.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlayerEnvironment.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <memory>
#include <optional>

// The application's delegate: runs the launch, installs the database, routes sign-in redirects,
// and owns the playback engine, the playback state the screens share and the app-open ad, which
// it wires to the system at launch. One instance, made by TunevaleApp, on the main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    // Stops observing, and stops being the shared playback state.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching();
    // An URL opened through the application; the options may carry "sourceApplication".
    bool applicationOpenURL(const QUrl& url, const QVariantMap& options);
    bool routeRedirectURL(const QUrl& url, const std::optional<QString>& sourceApplication);
    void installDatabase();

    [[nodiscard]] QWindow* getWindow() const { return window_; }
    void setWindow(QWindow* newWindow) { window_ = newWindow; }
    // The database file the launch installed; none before, or without a documents directory.
    [[nodiscard]] const std::optional<QString>& globalDbPath() const { return globalDbPath_; }
    // Every redirect URL a sign-in client has taken.
    [[nodiscard]] const QSet<QUrl>& handledRedirectURLs() const { return signInRedirects_.handled(); }

    [[nodiscard]] PlaybackEngine& playbackEngine() { return playbackEngine_; }
    // Installed as the shared playback state by the launch.
    [[nodiscard]] PlayerEnvironment& player() { return player_; }
    [[nodiscard]] AppOpenAdController& appOpenAdController() { return appOpenAdController_; }

    const QString DropBox_appKey;

private:
    QPointer<QWindow> window_;
    std::optional<QString> globalDbPath_;
    SignInRedirects signInRedirects_;
    PlaybackEngine playbackEngine_;
    PlayerEnvironment player_ { playbackEngine_ };
    AppOpenAdController appOpenAdController_;
    QList<NotificationCenter::ObserverId> observers_;
};

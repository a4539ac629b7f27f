#pragma once

#include "platform/core/PermissionPrompt.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether the app may read the music library. The answer is asked once through a prompt and kept
// in the preferences; the app's own settings can change it later. The prompt and the settings are
// views that follow promptVisible and settingsRequested.
class MediaLibraryAuthorization : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int status READ statusValue WRITE setStatusValue NOTIFY statusChanged)
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY promptVisibleChanged)

public:
    enum class AuthorizationStatus { notDetermined = 0, denied = 1, restricted = 2, authorized = 3 };
    using Handler = std::function<void(AuthorizationStatus)>;

    static MediaLibraryAuthorization& shared();
    static MediaLibraryAuthorization* create(QQmlEngine*, QJSEngine*);

    [[nodiscard]] AuthorizationStatus authorizationStatus() const;
    void setAuthorizationStatus(AuthorizationStatus status);
    // Shows the prompt while the status is not determined, and hands the answer, or the status
    // already decided, to `handler` on the main thread, later.
    void requestAuthorization(Handler handler);
    [[nodiscard]] bool promptVisible() const { return prompt_.isVisible(); }
    Q_INVOKABLE void answerPrompt(bool allowed);
    // Opens the app's own settings, where the access can be changed.
    Q_INVOKABLE void openSettings() { emit settingsRequested(); }

signals:
    void statusChanged();
    void promptVisibleChanged();
    void settingsRequested();

private:
    MediaLibraryAuthorization();
    [[nodiscard]] int statusValue() const { return int(authorizationStatus()); }
    void setStatusValue(int status) { setAuthorizationStatus(AuthorizationStatus(status)); }

    PermissionPrompt<AuthorizationStatus> prompt_;
};

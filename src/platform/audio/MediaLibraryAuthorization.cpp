/*
 * Keeps the music library permission as an integer in UserDefaults under one key. A
 * PermissionPrompt is given four callbacks: read the status, store a prompt answer, announce a
 * visibility change, and defer work to this object's thread through a zero-delay timer.
 * statusChanged is emitted from UserDefaults' valueChanged, so a change made anywhere, the
 * settings included, reaches QML.
 */
#include "platform/audio/MediaLibraryAuthorization.h"

#include "platform/core/UserDefaults.h"

#include <QQmlEngine>
#include <QTimer>

namespace {
const QString statusKey = QStringLiteral("MediaLibraryAuthorizationStatus");
}

MediaLibraryAuthorization::MediaLibraryAuthorization()
    : prompt_(AuthorizationStatus::notDetermined, PermissionPrompt<AuthorizationStatus>::Delivery::Later,
        { [this] { return authorizationStatus(); },
            [this](bool allowed) {
                // A prompt answer only ever stores authorized or denied; restricted is never set
                // here.
                setAuthorizationStatus(allowed ? AuthorizationStatus::authorized : AuthorizationStatus::denied);
            },
            [this] { emit promptVisibleChanged(); },
            [this](std::function<void()> work) { QTimer::singleShot(0, this, std::move(work)); } })
{
    // Writes made by setAuthorizationStatus also notify through this connection; nothing else
    // emits statusChanged.
    connect(&UserDefaults::standard(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == statusKey)
            emit statusChanged();
    });
}

MediaLibraryAuthorization& MediaLibraryAuthorization::shared()
{
    // Created on first use and never deleted, so the one instance outlives every QML engine that
    // uses it.
    static MediaLibraryAuthorization* authorization = new MediaLibraryAuthorization;
    return *authorization;
}

MediaLibraryAuthorization* MediaLibraryAuthorization::create(QQmlEngine*, QJSEngine*)
{
    // CppOwnership keeps a QML engine from deleting the shared instance when it is torn down.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

MediaLibraryAuthorization::AuthorizationStatus MediaLibraryAuthorization::authorizationStatus() const
{
    const qint64 stored = UserDefaults::standard().integerForKey(statusKey);
    // Stored values outside 0 to 3, such as 7 written through the QML property, read as
    // notDetermined.
    return stored >= 0 && stored <= 3 ? AuthorizationStatus(stored) : AuthorizationStatus::notDetermined;
}

void MediaLibraryAuthorization::setAuthorizationStatus(AuthorizationStatus status)
{
    UserDefaults::standard().setValue(statusKey, int(status));
}

void MediaLibraryAuthorization::requestAuthorization(Handler handler)
{
    prompt_.request(std::move(handler));
}

void MediaLibraryAuthorization::answerPrompt(bool allowed)
{
    prompt_.answer(allowed);
}

#include "platform/audio/MediaLibraryAuthorization.h"

#include "platform/core/UserDefaults.h"

#include <QQmlEngine>
#include <QTimer>

namespace {
const QString statusKey = QStringLiteral("MediaLibraryAuthorizationStatus");
}

MediaLibraryAuthorization::MediaLibraryAuthorization()
{
    connect(&UserDefaults::standard(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == statusKey)
            emit statusChanged();
    });
}

MediaLibraryAuthorization& MediaLibraryAuthorization::shared()
{
    static MediaLibraryAuthorization* authorization = new MediaLibraryAuthorization;
    return *authorization;
}

MediaLibraryAuthorization* MediaLibraryAuthorization::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

MediaLibraryAuthorization::AuthorizationStatus MediaLibraryAuthorization::authorizationStatus() const
{
    const qint64 stored = UserDefaults::standard().integerForKey(statusKey);
    return stored >= 0 && stored <= 3 ? AuthorizationStatus(stored) : AuthorizationStatus::notDetermined;
}

void MediaLibraryAuthorization::setAuthorizationStatus(AuthorizationStatus status)
{
    UserDefaults::standard().setValue(statusKey, int(status));
}

void MediaLibraryAuthorization::requestAuthorization(Handler handler)
{
    const AuthorizationStatus status = authorizationStatus();
    if (status != AuthorizationStatus::notDetermined) {
        QTimer::singleShot(0, this, [handler = std::move(handler), status] { handler(status); });
        return;
    }
    waiting_.push_back(std::move(handler));
    if (waiting_.size() == 1)
        emit promptVisibleChanged();
}

void MediaLibraryAuthorization::answerPrompt(bool allowed)
{
    if (waiting_.empty())
        return;
    setAuthorizationStatus(allowed ? AuthorizationStatus::authorized : AuthorizationStatus::denied);
    const AuthorizationStatus status = authorizationStatus();
    const auto handlers = std::exchange(waiting_, {});
    emit promptVisibleChanged();
    QTimer::singleShot(0, this, [handlers, status] {
        for (const Handler& handler : handlers)
            handler(status);
    });
}

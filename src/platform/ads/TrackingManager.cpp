#include "platform/ads/TrackingManager.h"

#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"

#include <QQmlEngine>

namespace {
const QString statusKey = QStringLiteral("TunevaleTrackingAuthorizationStatus");
const QString authorized = QStringLiteral("authorized");
const QString denied = QStringLiteral("denied");
} // namespace

TrackingManager& TrackingManager::shared()
{
    static TrackingManager* manager = new TrackingManager;
    return *manager;
}

TrackingManager* TrackingManager::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

TrackingManager::AuthorizationStatus TrackingManager::trackingAuthorizationStatus() const
{
    const auto answer = UserDefaults::standard().stringForKey(statusKey);
    if (answer == authorized)
        return AuthorizationStatus::Authorized;
    if (answer == denied)
        return AuthorizationStatus::Denied;
    return AuthorizationStatus::NotDetermined;
}

void TrackingManager::requestTrackingAuthorization(Completion completion)
{
    const AuthorizationStatus status = trackingAuthorizationStatus();
    if (status != AuthorizationStatus::NotDetermined) {
        Scheduler::shared().schedule(
            std::chrono::milliseconds(0), [completion = std::move(completion), status] { completion(status); });
        return;
    }
    // A request while the prompt shows waits for the same answer: the prompt is asked once.
    waiting_.append(std::move(completion));
    if (waiting_.size() == 1)
        emit promptVisibleChanged();
}

void TrackingManager::answerPrompt(bool allowed)
{
    if (waiting_.isEmpty())
        return;
    UserDefaults::standard().setValue(statusKey, allowed ? authorized : denied);
    const QList<Completion> waiting = std::exchange(waiting_, {});
    emit promptVisibleChanged();
    const AuthorizationStatus status = trackingAuthorizationStatus();
    for (const Completion& completion : waiting)
        completion(status);
}

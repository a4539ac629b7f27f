/*
 * Keeps the tracking answer under one preferences key and lets a PermissionPrompt run the prompt.
 * The constructor gives it callbacks that read the stored status, store an answer, announce
 * visibility changes and post work to the scheduler after zero milliseconds.
 * requestTrackingAuthorization and answerPrompt only forward to it.
 */
#include "platform/ads/TrackingManager.h"

#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"

#include <QQmlEngine>

namespace {
const QString statusKey = QStringLiteral("TunevaleTrackingAuthorizationStatus");
const QString authorized = QStringLiteral("authorized");
const QString denied = QStringLiteral("denied");
} // namespace

TrackingManager::TrackingManager()
    : prompt_(AuthorizationStatus::NotDetermined, PermissionPrompt<AuthorizationStatus>::Delivery::AtOnce,
        { [this] { return trackingAuthorizationStatus(); },
            [](bool allowed) { UserDefaults::standard().setValue(statusKey, allowed ? authorized : denied); },
            [this] { emit promptVisibleChanged(); },
            [](std::function<void()> work) {
                Scheduler::shared().schedule(std::chrono::milliseconds(0), std::move(work));
            } })
{ }

TrackingManager& TrackingManager::shared()
{
    // Made on the first call and never deleted here, so every caller and create() get the same
    // object.
    static TrackingManager* manager = new TrackingManager;
    return *manager;
}

TrackingManager* TrackingManager::create(QQmlEngine*, QJSEngine*)
{
    // C++ ownership keeps the QML engine from deleting this shared object.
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
    // A missing key or any other stored word counts as not determined.
    return AuthorizationStatus::NotDetermined;
}

void TrackingManager::requestTrackingAuthorization(Completion completion)
{
    prompt_.request(std::move(completion));
}

void TrackingManager::answerPrompt(bool allowed)
{
    prompt_.answer(allowed);
}

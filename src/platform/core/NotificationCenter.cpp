/*
 * Keeps observers in a vector under a mutex and delivers each post on the caller's thread. post
 * takes a snapshot of the matching observers first. Before each handler runs, it checks under the
 * lock that the observer's id is still registered, so an observer removed by an earlier handler is
 * skipped. Handlers run without the lock held, so they can call back into the center.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(
    const QString& name, Handler handler, std::optional<QVariant> object)
{
    QMutexLocker lock(&mutex_);
    const ObserverId id = nextId_++;
    // The handler is held by shared_ptr, so the snapshot in post shares it instead of copying the
    // function.
    observers_.push_back({ id, name, std::move(object), std::make_shared<Handler>(std::move(handler)) });
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    QMutexLocker lock(&mutex_);
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::post(const QString& name, const QVariant& object, const QVariantMap& userInfo)
{
    std::vector<Observer> matching;
    {
        QMutexLocker lock(&mutex_);
        std::copy_if(observers_.begin(), observers_.end(), std::back_inserter(matching),
            [&](const Observer& o) { return o.name == name && (!o.object || *o.object == object); });
    }
    const Notification notification { name, object, userInfo };
    for (const Observer& observer : matching) {
        bool stillRegistered = false;
        {
            QMutexLocker lock(&mutex_);
            stillRegistered = std::any_of(
                observers_.begin(), observers_.end(), [&](const Observer& o) { return o.id == observer.id; });
        }
        if (stillRegistered)
            (*observer.handler)(notification);
    }
}

/*
 * Counts review requests, remembers the window of the latest one, logs each request and signals
 * listeners.
 */
#include "platform/ads/AppStore.h"

#include "platform/core/Console.h"

AppStore& AppStore::shared()
{
    static AppStore* store = new AppStore;
    return *store;
}

void AppStore::requestReview(QWindow* scene)
{
    ++reviewRequestCount_;
    lastReviewScene_ = scene;
    Console::print(QStringLiteral("[Store] review requested"));
    emit reviewRequested(scene);
}

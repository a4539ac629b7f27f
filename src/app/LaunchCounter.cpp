/*
 * Counts openings per app version, re-allows the app-open ad and asks for a store review on every
 * third count.
 */
#include "app/LaunchCounter.h"

#include "platform/ads/AppStore.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/PresentationStack.h"

void Utilities::recordLaunchAndRequestReview()
{
    const QString version = BuildSettings::applicationVersion();
    if (version.isEmpty())
        return;
    UserDefaults& defaults = UserDefaults::standard();
    const QString countKey = QStringLiteral("APP_OPENED_COUNT");
    const QString versionKey = QStringLiteral("lastVersionPromptedForReviewKey");
    qint64 count = defaults.integerForKey(countKey);
    // For example, a stored count of 5 for the same version gives 6, a multiple of three, so a
    // review is requested. A new version restarts from 0 and gives 1.
    if (defaults.stringForKey(versionKey) != version) {
        defaults.setValue(versionKey, version);
        count = 0;
    }
    const qint64 opened = count + 1;
    defaults.setValue(countKey, opened);
    defaults.setValue(QStringLiteral("ShowOpenAd"), true);
    if (opened % 3 != 0)
        return;
    // With no active window this count passes without a request, and the next chance comes three
    // counts later.
    if (QWindow* scene = PresentationStack::shared().foregroundActiveWindow())
        AppStore::shared().requestReview(scene);
}

/*
 * These tests call Utilities::recordLaunchAndRequestReview on fresh preferences and check what it
 * stores and when it asks the App Store for a review. Each call raises the count for the current
 * version, stores that version and sets ShowOpenAd; every third count asks for a review, but only
 * while the application is active and its window is shown. The fixture makes the application
 * active, shows and registers one window, and sets the reported version through an environment
 * variable; TearDown undoes each so later tests start clean.
 */
#include "app/LaunchCounter.h"
#include "platform/ads/AppStore.h"
#include "platform/core/ApplicationState.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/PresentationStack.h"
#include "support/TempHome.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {
const QString countKey = QStringLiteral("APP_OPENED_COUNT");
const QString versionKey = QStringLiteral("lastVersionPromptedForReviewKey");
const QString showOpenAdKey = QStringLiteral("ShowOpenAd");

// Fresh preferences, an active application with one window on screen, and the version the app
// reports, which a test may change.
class LaunchCounter : public testing::Test {
protected:
    void SetUp() override
    {
        ApplicationState::setOverride(Qt::ApplicationActive);
        window.show();
        PresentationStack::shared().addWindow(&window, &rootScreen);
        // Every test starts at version 2.4.0 unless it sets another.
        setVersion(QStringLiteral("2.4.0"));
    }

    void TearDown() override
    {
        PresentationStack::shared().removeWindow(&window);
        ApplicationState::setOverride(std::nullopt);
        qunsetenv("TUNEVALE_APP_VERSION");
    }

    static UserDefaults& defaults() { return UserDefaults::standard(); }
    static void setVersion(const QString& version) { qputenv("TUNEVALE_APP_VERSION", version.toUtf8()); }

    // Records one appearance; answers whether it asked for a review.
    static bool record()
    {
        const int before = AppStore::shared().reviewRequestCount();
        Utilities::recordLaunchAndRequestReview();
        return AppStore::shared().reviewRequestCount() > before;
    }

    TempHome home;
    QWindow window;
    QObject rootScreen;
};

TEST_F(LaunchCounter, CountsAppearancesAndAsksForAReviewAtEveryThird)
{
    struct Case {
        qint64 count;
        bool review;
    };
    // Counts 3 and 6 ask for a review: every third appearance, not only the first third.
    const Case cases[] = { { 1, false }, { 2, false }, { 3, true }, { 4, false }, { 5, false }, { 6, true } };
    for (const Case& c : cases) {
        EXPECT_EQ(record(), c.review) << c.count;
        EXPECT_EQ(defaults().integerForKey(countKey), c.count);
        EXPECT_EQ(defaults().stringForKey(versionKey), QStringLiteral("2.4.0"));
        EXPECT_TRUE(defaults().boolForKey(showOpenAdKey));
    }
    // The review request names the fixture's registered window.
    EXPECT_EQ(AppStore::shared().lastReviewScene(), &window);
}

TEST_F(LaunchCounter, ANewVersionStartsAgainAtOne)
{
    for (int i = 0; i < 4; ++i)
        record();
    // After four appearances on 2.4.0, 2.5.0 restarts at 1 and the count's third call on it asks
    // again.
    setVersion(QStringLiteral("2.5.0"));
    EXPECT_FALSE(record());
    EXPECT_EQ(defaults().integerForKey(countKey), 1);
    EXPECT_EQ(defaults().stringForKey(versionKey), QStringLiteral("2.5.0"));
    record();
    EXPECT_TRUE(record());
}

TEST_F(LaunchCounter, WithoutAnActiveWindowTheCountIsStoredButNoReviewIsAsked)
{
    record();
    record();
    // The third appearance while inactive is counted but asks nothing; active with the window
    // hidden, the sixth asks nothing either.
    ApplicationState::setOverride(Qt::ApplicationInactive);
    EXPECT_FALSE(record());
    EXPECT_EQ(defaults().integerForKey(countKey), 3);

    ApplicationState::setOverride(Qt::ApplicationActive);
    window.hide();
    record();
    record();
    EXPECT_FALSE(record());
    EXPECT_EQ(defaults().integerForKey(countKey), 6);
}

TEST_F(LaunchCounter, WithoutAVersionNothingIsRecorded)
{
    // An empty version leaves all three keys unwritten, the ad flag included.
    setVersion(QString());
    Utilities::recordLaunchAndRequestReview();
    for (const QString& key : { countKey, versionKey, showOpenAdKey })
        EXPECT_FALSE(defaults().contains(key)) << key.toStdString();
}

TEST_F(LaunchCounter, TheProjectVersionIsCompiledIn)
{
    // Without the variable the version comes from TUNEVALE_PROJECT_VERSION, compiled in, and is
    // the one stored.
    qunsetenv("TUNEVALE_APP_VERSION");
    EXPECT_EQ(BuildSettings::applicationVersion(), QStringLiteral(TUNEVALE_PROJECT_VERSION));
    record();
    EXPECT_EQ(defaults().stringForKey(versionKey), QStringLiteral(TUNEVALE_PROJECT_VERSION));
}
} // namespace

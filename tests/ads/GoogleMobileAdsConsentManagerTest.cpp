/*
 * Checks the consent manager's gather flow against a scripted ConsentInformation installed as the
 * shared instance. A failed info update must report its error at once and request no form; a
 * required consent must request the form once, complete only when the form is answered, and let a
 * later gather complete with no form.
 */
#include "ads/GoogleMobileAdsConsentManager.h"

#include "platform/ads/ConsentInformation.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Fails the update with updateError when one is set and otherwise uses the base behaviour; either
// way it first records whether debug settings came with an empty test-device list.
class ScriptedConsent : public ConsentInformation {
public:
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion completion) override
    {
        sawEmptyDebugSettings = parameters.debugSettings && parameters.debugSettings->testDeviceIdentifiers.isEmpty();
        if (updateError) {
            completion(updateError);
            return;
        }
        ConsentInformation::requestConsentInfoUpdate(parameters, std::move(completion));
    }
    std::optional<QString> updateError;
    bool sawEmptyDebugSettings = false;
};

struct Outcome {
    bool called = false;
    std::optional<QString> error;
};
} // namespace

class ConsentManagerTest : public ::testing::Test {
protected:
    // The manager singleton sees the scripted instance only between SetUp and TearDown.
    void SetUp() override { ConsentInformation::setShared(&consent); }
    void TearDown() override { ConsentInformation::setShared(nullptr); }

    // The completion may run after gatherConsent returns, so the outcome outlives the call.
    void gather(QObject* screen, Outcome& outcome)
    {
        GoogleMobileAdsConsentManager::shared().gatherConsent(screen, [&outcome](std::optional<QString> error) {
            outcome.called = true;
            outcome.error = error;
        });
    }

    TempHome home;
    ScriptedConsent consent;
    QObject presenter;
};

TEST_F(ConsentManagerTest, FailedUpdateReportsTheErrorAndShowsNoForm)
{
    consent.updateError = "The Internet connection appears to be offline.";
    QSignalSpy form(&consent, &ConsentInformation::formRequested);
    Outcome outcome;
    gather(&presenter, outcome);
    EXPECT_TRUE(outcome.called);
    EXPECT_EQ(outcome.error, consent.updateError);
    EXPECT_EQ(form.count(), 0);
}

TEST_F(ConsentManagerTest, RequiredConsentShowsTheFormUntilAnsweredThenNeverAgain)
{
    QSignalSpy form(&consent, &ConsentInformation::formRequested);
    Outcome first;
    gather(&presenter, first);
    // Spins the event loop until the form request arrives, failing the test if it never does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.count() == 1; }));
    EXPECT_TRUE(consent.sawEmptyDebugSettings);
    // The signal's first argument must be the screen passed to gatherConsent.
    EXPECT_EQ(form.first().first().value<QObject*>(), &presenter);
    EXPECT_FALSE(first.called) << "completes when the form is answered";
    EXPECT_FALSE(GoogleMobileAdsConsentManager::shared().canRequestAds());

    consent.answerForm(true);
    EXPECT_TRUE(first.called);
    EXPECT_EQ(first.error, std::nullopt);
    EXPECT_TRUE(GoogleMobileAdsConsentManager::shared().canRequestAds());

    Outcome again;
    gather(&presenter, again);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.called; }));
    // The count stays 1, so once consent is answered a later gather requests no form.
    EXPECT_EQ(form.count(), 1);
}

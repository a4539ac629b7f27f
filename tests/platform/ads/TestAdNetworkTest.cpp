/*
 * Tests the shared fake ad network in virtual time: answers come only when the test advances the
 * ManualScheduler. Each test starts from a reset network with a 200 ms latency. The helper
 * `request` records every answer in arrival order, as "fill" or as the error text. The tests cover
 * which unit and format pairs fill, scripted outcomes that run in order, and scripts parsed from
 * words with one script per format.
 */
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Scheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Format = TestAdNetwork::Format;
using Outcome = TestAdNetwork::Outcome;

namespace {
class TestAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual scheduler is installed before any request, so a delayed answer fires only
        // inside `advance`.
        Scheduler::setShared(&scheduler);
        network.reset();
        network.setLatency(200ms);
    }
    void TearDown() override
    {
        network.reset();
        Scheduler::setShared(nullptr);
    }

    // What each answer was, in the order they came: "fill" or the error.
    void request(const QString& unit, Format format)
    {
        network.request(unit, format,
            [this](std::optional<QString> error) { answers.append(error.value_or(QStringLiteral("fill"))); });
    }

    ManualScheduler scheduler;
    // A reference to a process-wide singleton, so its state outlives each test; this is why SetUp
    // and TearDown both reset it.
    TestAdNetwork& network = TestAdNetwork::shared();
    QStringList answers;
};
} // namespace

TEST_F(TestAdNetworkTest, ServesOnlyTheConfiguredUnitOfEachFormatAfterTheLatency)
{
    request(BuildSettings::bannerAdUnitID(), Format::Banner);
    request(BuildSettings::interstitialAdUnitID(), Format::Interstitial);
    // The banner's unit asked for as an interstitial is refused: the unit has to match the format
    // as well.
    request(BuildSettings::bannerAdUnitID(), Format::Interstitial);
    request(QStringLiteral("ca-app-pub-0000000000000000/0000000000"), Format::Banner);
    // At 199 ms nothing has come. One more millisecond reaches the 200 ms latency, and all four
    // answers arrive together in request order.
    scheduler.advance(199ms);
    EXPECT_TRUE(answers.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(answers,
        (QStringList { "fill", "fill", "Invalid ad unit ID: " + BuildSettings::bannerAdUnitID(),
            "Invalid ad unit ID: ca-app-pub-0000000000000000/0000000000" }));
    // Two requests used the banner unit, one filled and one refused, and both are counted.
    EXPECT_EQ(network.requestCount(BuildSettings::bannerAdUnitID()), 2);
}

TEST_F(TestAdNetworkTest, ScriptRunsInOrderAndItsLastOutcomeRepeats)
{
    network.script({ Outcome::Fail, Outcome::Hang, Outcome::Fill });
    for (int i = 0; i < 5; ++i)
        request(BuildSettings::interstitialAdUnitID(), Format::Interstitial);
    scheduler.advance(1h);
    // The five requests run Fail ("No fill"), Hang (never answers, even after an hour), then Fill,
    // which repeats for the last three. That gives four answers.
    EXPECT_EQ(answers, (QStringList { "No fill", "fill", "fill", "fill" }));
}

TEST_F(TestAdNetworkTest, ScriptFromWords)
{
    const struct {
        const char* words;
        bool accepted;
        QStringList answers;
    } cases[] = {
        { "fail, fill", true, { "No fill", "fill", "No fill", "No fill", "fill" } },
        { " HANG ", true, {} },
        { "app-open: fail, fill", true, { "No fill", "No fill", "No fill", "No fill", "fill" } },
        { "fill; Interstitial : hang; app-open:fail", true, { "fill", "fill", "No fill", "No fill" } },
        { "fill,sometimes", false, { "No fill", "No fill", "No fill", "No fill", "No fill" } },
        { "video: fill", false, { "No fill", "No fill", "No fill", "No fill", "No fill" } },
        { "banner:", false, { "No fill", "No fill", "No fill", "No fill", "No fill" } },
        { "", false, { "No fill", "No fill", "No fill", "No fill", "No fill" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Every case starts from Fail for all formats, so a rejected script shows up as all five
        // "No fill", with the earlier script left in place.
        network.script({ Outcome::Fail });
        answers.clear();
        // An unlabelled list applies to every format, and a label changes only its own format. In
        // "fill; Interstitial : hang; app-open:fail" both banners fill, the interstitial hangs,
        // and both app-open ads fail.
        EXPECT_EQ(network.script(QString::fromLatin1(c.words)), c.accepted);
        // Each format keeps its own script: two banners, an interstitial, two app-open ads.
        request(BuildSettings::bannerAdUnitID(), Format::Banner);
        request(BuildSettings::bannerAdUnitID(), Format::Banner);
        request(BuildSettings::interstitialAdUnitID(), Format::Interstitial);
        request(BuildSettings::appOpenAdUnitID(), Format::AppOpen);
        request(BuildSettings::appOpenAdUnitID(), Format::AppOpen);
        scheduler.advance(1s);
        EXPECT_EQ(answers, c.answers);
    }
}

#include "import/CloudHubViewModel.h"
#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/PresentationStack.h"

#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
constexpr auto latency = 300ms;

// Virtual time and a key window with a root screen, over which the hub's interstitial presents.
class CloudHubViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scheduler::setShared(&scheduler);
        TestAdNetwork::shared().reset();
        TestAdNetwork::shared().setLatency(latency);
        PresentationStack::shared().addWindow(&window, &rootScreen);
        PresentationStack::shared().setWindowKey(&window, true);
    }

    void TearDown() override
    {
        FullScreenAdPresenter::shared().dismiss();
        PresentationStack::shared().removeWindow(&window);
        TestAdNetwork::shared().reset();
        Scheduler::setShared(nullptr);
    }

    ManualScheduler scheduler;
    QWindow window;
    QObject rootScreen;
    CloudHubViewModel hub { FullScreenAdPlayback { [] {}, [] {} } };
    QSignalSpy pushes { &hub, &CloudHubViewModel::push };
};
} // namespace

TEST_F(CloudHubViewModelTest, WiFiTransferPushesAtOnceAndTheAdFollowsOnceLoaded)
{
    hub.appear();
    hub.openTransfer();
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.first().first().value<CloudRoute>(), CloudRoute::transfer());
    EXPECT_EQ(FullScreenAdPresenter::shared().presentedAd(), nullptr) << "no ad has loaded yet";

    scheduler.advance(latency);
    scheduler.advance(1s);
    EXPECT_NE(FullScreenAdPresenter::shared().presentedAd(), nullptr) << "the retried show presents the loaded ad";
    EXPECT_EQ(pushes.size(), 1);
}

TEST_F(CloudHubViewModelTest, WiFiTransferWithALoadedAdPresentsItAndPushes)
{
    hub.appear();
    scheduler.advance(latency);
    hub.openTransfer();
    EXPECT_NE(FullScreenAdPresenter::shared().presentedAd(), nullptr);
    EXPECT_EQ(pushes.size(), 1);
}

#include "import/CloudHubViewModel.h"
#include "support/AdStageTest.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {
class CloudHubViewModelTest : public AdStageTest {
protected:
    CloudHubViewModel hub { FullScreenAdPlayback { [](const FullScreenAd*) {}, [](const FullScreenAd*) {} } };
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

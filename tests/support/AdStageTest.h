#pragma once

#include "platform/ads/FullScreenAdPresenter.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/PresentationStack.h"

#include <QObject>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

// Where full-screen ads are tested: virtual time, the test ad network answering after `latency`,
// and a key window with a root screen over which ads present.
class AdStageTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds latency { 300 };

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
};

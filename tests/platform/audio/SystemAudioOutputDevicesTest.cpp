#include "platform/audio/SystemAudioOutputDevices.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Qt's own change signal never comes on Linux: a change shows within a second all the same, and
// only a change is told.
TEST(SystemAudioOutputDevices, ReadsTheListEverySecondAndTellsOnlyChanges)
{
    ManualScheduler scheduler;
    Scheduler::setShared(&scheduler);
    QList<QByteArray> listed { "speakers", "headphones" };
    {
        SystemAudioOutputDevices devices([&] { return listed; });
        QSignalSpy changed(&devices, &AudioOutputDevices::outputsChanged);
        EXPECT_EQ(devices.outputs(), listed);

        scheduler.advance(3s);
        EXPECT_EQ(changed.count(), 0);

        listed = { "speakers" };
        scheduler.advance(999ms);
        EXPECT_EQ(changed.count(), 0);
        scheduler.advance(1ms);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(devices.outputs(), listed);

        scheduler.advance(3s);
        EXPECT_EQ(changed.count(), 1);
    }
    Scheduler::setShared(nullptr);
}
} // namespace

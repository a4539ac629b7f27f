#include "support/ProcessState.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {
// Every test starts from the process state of the first.
class ProcessStateReset final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetProcessState(); }
};
} // namespace

// Every test runs inside a GUI application, so timers, queued calls and the offscreen platform
// behave as in the app.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}

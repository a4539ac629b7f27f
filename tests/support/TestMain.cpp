#include <QGuiApplication>

#include <gtest/gtest.h>

// Every test runs inside a GUI application, so timers, queued calls and the offscreen platform
// behave as in the app.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

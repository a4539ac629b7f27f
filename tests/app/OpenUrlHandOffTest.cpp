#include "platform/net/OpenUrlChannel.h"

#include "support/TempHome.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

// A second app process started with a redirect URL hands it to the running one and exits.
TEST(OpenUrlHandOff, SecondProcessHandsItsUrlToTheRunningApp)
{
    TempHome home;
    OpenUrlChannel running;
    ASSERT_TRUE(running.listen());
    QSignalSpy opened(&running, &OpenUrlChannel::urlOpened);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUNEVALE_HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // A process that hands off quits at once: the desktop portal theme's start-up call would still be
    // pending, which Qt's plug-in then leaks. The hand-off shows no dialog and needs no such theme.
    environment.insert("QT_QPA_PLATFORMTHEME", "generic");
    second.setProcessEnvironment(environment);
    const QString url = "db-tv7k2q9m4x1p8wz://2/token?code=abc&state=x%20y";
    second.start(TUNEVALE_BINARY, { url });
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(opened.wait(10000));
    ASSERT_TRUE(second.waitForFinished(10000));

    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(opened.first().first().toUrl(), QUrl(url));
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "the URL carries a sign-in code";
}

TEST(OpenUrlHandOff, NothingListeningMeansNoHandOff)
{
    TempHome home;
    EXPECT_FALSE(OpenUrlChannel::handOff(QUrl("db-x://2"), OpenUrlChannel::defaultServerName(), 200));
}

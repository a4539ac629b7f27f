#include "platform/core/InstanceLock.h"
#include "platform/net/OpenUrlChannel.h"

#include "support/TempHome.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
// The app binary on `home`, as the desktop starts it.
void startApp(QProcess& process, const TempHome& home, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUNEVALE_HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // A process that hands off quits at once: the desktop portal theme's start-up call would still be
    // pending, which Qt's plug-in then leaks. The hand-off shows no dialog and needs no such theme.
    environment.insert("QT_QPA_PLATFORMTHEME", "generic");
    process.setProcessEnvironment(environment);
    process.start(TUNEVALE_BINARY, arguments);
}
} // namespace

// A launch on a home whose app runs hands that app its URLs, in order, asks it to the front, and
// exits; what it prints never carries the URLs.
TEST(OpenUrlHandOff, ALaunchHandsItsUrlsToTheAppHoldingTheHome)
{
    const QStringList cases[] = {
        { "db-tv7k2q9m4x1p8wz://2/token?code=abc&state=x%20y", "msauth.test://auth?code=def" },
        {},
    };
    for (const QStringList& urls : cases) {
        SCOPED_TRACE(urls.join(' ').toStdString());
        TempHome home;
        InstanceLock lock;
        ASSERT_TRUE(lock.tryLock());
        OpenUrlChannel running;
        ASSERT_TRUE(running.listen());
        QSignalSpy opened(&running, &OpenUrlChannel::urlOpened);
        QSignalSpy front(&running, &OpenUrlChannel::frontRequested);

        QProcess second;
        startApp(second, home, urls);
        ASSERT_TRUE(front.wait(20000));
        ASSERT_TRUE(second.waitForFinished(20000));

        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        QList<QUrl> openedUrls;
        for (const QList<QVariant>& signal : opened)
            openedUrls.append(signal.first().toUrl());
        EXPECT_EQ(openedUrls, QUrl::fromStringList(urls, QUrl::StrictMode));
        EXPECT_EQ(front.size(), 1);
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "the URLs carry sign-in codes";
    }
}

TEST(OpenUrlHandOff, NothingListeningMeansNoHandOff)
{
    TempHome home;
    EXPECT_FALSE(OpenUrlChannel::handOff({ QUrl("db-x://2") }, OpenUrlChannel::defaultServerName(), 200));
    EXPECT_FALSE(OpenUrlChannel::handOff({}, OpenUrlChannel::defaultServerName(), 200));
}

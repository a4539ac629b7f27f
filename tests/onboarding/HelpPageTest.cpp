#include "support/PrivateXServer.h"

#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
struct HelpPageRun {
    QString standardOutput;
    QString standardError;
    // Connections the web engine opened to reach a host other than this machine.
    int outsideConnections = 0;
};

// Opens the help page in a process of its own whose web engine reaches every host beyond this
// machine through a proxy here, which only counts who comes (and lets nobody through).
HelpPageRun openHelpPage(const QProcessEnvironment& changes)
{
    HelpPageRun run;
    QTcpServer proxy;
    EXPECT_TRUE(proxy.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&proxy, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* connection = proxy.nextPendingConnection()) {
            ++run.outsideConnections;
            connection->abort();
            connection->deleteLater();
        }
    });

    const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TUNEVALE_HELP_VIDEO_URL"));
    environment.remove(QStringLiteral("TUNEVALE_WEBENGINE_LOG"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
        QStringLiteral("--proxy-server=http://127.0.0.1:%1").arg(proxy.serverPort()));
    environment.insert(changes);

    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(HELP_PAGE_BINARY));
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    run.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QProcessEnvironment with(const QString& name, const QString& value)
{
    QProcessEnvironment environment;
    environment.insert(name, value);
    return environment;
}
} // namespace

// The help shipped with the app: its page and all its pictures come from the app itself, so
// opening it asks no host beyond this machine, and nothing of the web engine's reaches the console.
TEST(HelpPage, TheShippedPageShowsWithoutAnyHostAndWithoutTheEnginesNotes)
{
    const HelpPageRun run = openHelpPage({});
    EXPECT_EQ(run.standardOutput, QStringLiteral("loaded 3/3 WiFi Transfer\ndrawn\n"));
    EXPECT_EQ(run.outsideConnections, 0);
    EXPECT_EQ(run.standardError, QString());
}

// Asked for, the web engine's notes come through: its settings among them.
TEST(HelpPage, TheEngineSpeaksWhenAsked)
{
    const HelpPageRun run = openHelpPage(with(QStringLiteral("TUNEVALE_WEBENGINE_LOG"), QStringLiteral("1")));
    EXPECT_EQ(run.standardOutput, QStringLiteral("loaded 3/3 WiFi Transfer\ndrawn\n"));
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("qt.webenginecontext"))) << run.standardError.toStdString();
}

// In a real X window the engine's frames reach the window whatever draws it: OpenGL, whose
// contexts the engine must share, and Qt Quick's software renderer beside which it draws in
// software.
TEST(HelpPage, TheEnginesFramesReachARealWindow)
{
    const PrivateXServer x;
    ASSERT_FALSE(x.display().isEmpty());
    for (const QString& backend : { QString(), QStringLiteral("software") }) {
        QProcessEnvironment changes;
        changes.insert(QStringLiteral("DISPLAY"), x.display());
        changes.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        changes.insert(QStringLiteral("QT_QUICK_BACKEND"), backend);
        const HelpPageRun run = openHelpPage(changes);
        EXPECT_EQ(run.standardOutput, QStringLiteral("loaded 3/3 WiFi Transfer\ndrawn\n")) << backend.toStdString();
        EXPECT_EQ(run.standardError, QString()) << backend.toStdString();
    }
}

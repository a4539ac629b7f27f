// Import from Files through the desktop's own file chooser, as a user meets it: the Import tab's
// card opens the desktop portal's chooser over the app's window, for the audio types the library
// lists, several at once; the user picks three songs in that one dialog and all three land in
// Transfer. The portal is a stand-in that the private session bus starts, talked to by Qt's own
// portal platform theme.
#include "generator/AudioFixture.h"
#include "import/CloudHubViewModel.h"
#include "platform/ui/DesktopFileChooser.h"
#include "store/TransferFolder.h"
#include "support/AppDriver.h"
#include "support/TempHome.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's side of the portal's chooser.
QDBusInterface chooser()
{
    return QDBusInterface(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/tunevale/test"),
        QStringLiteral("org.tunevale.test.FileChooser"));
}
} // namespace

TEST(FilesPortalEndToEnd, SeveralSongsPickedInOneDialogOfTheDesktopAllLandInTransfer)
{
    TempHome home;
    QTemporaryDir picked;
    QStringList paths;
    for (const char* name : { "One.mp3", "Two.FLAC", "Three.m4a" }) {
        paths << QDir(picked.path()).filePath(QLatin1String(name));
        ASSERT_EQ(writeAudioFixture(paths.last(), AudioFixture {}), "") << name;
    }

    AppDriver driver;
    ASSERT_EQ(driver.start(), "");
    // The portal has answered the app's start by now: the card opens the desktop's chooser.
    ASSERT_TRUE(QTest::qWaitFor([] { return DesktopFileChooser::isAvailable(); }, AppDriver::stepTimeoutMs));
    QQuickItem* tab = driver.find(QStringLiteral("cloudTabItem"));
    ASSERT_TRUE(tab && driver.tap(tab));
    QQuickItem* card = driver.find(QStringLiteral("filesCard"));
    ASSERT_TRUE(card && driver.tap(card));

    QString asked;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !(asked = QDBusReply<QString>(chooser().call(QStringLiteral("LastRequest"))).value()).isEmpty(); },
        AppDriver::stepTimeoutMs));
    // The chooser's answer to the open call reached the app before the request's description
    // reached the test: once handled, the app listens for the user's pick.
    QCoreApplication::processEvents();
    const QJsonObject request = QJsonDocument::fromJson(asked.toUtf8()).object();
    // Over the app's own window, several files at once, the library's audio types and nothing else.
    EXPECT_EQ(request.value(QStringLiteral("parent_window")).toString(),
        QStringLiteral("x11:%1").arg(driver.window().winId(), 0, 16));
    EXPECT_TRUE(request.value(QStringLiteral("multiple")).toBool());
    EXPECT_FALSE(request.value(QStringLiteral("directory")).toBool());
    QJsonArray patterns;
    for (const char* extension : { "aac", "ac3", "aiff", "au", "caf", "flac", "m4a", "mp3", "w64", "wav" })
        patterns << QStringLiteral("*.") + QLatin1String(extension)
                 << QStringLiteral("*.") + QString::fromLatin1(extension).toUpper();
    const QJsonArray filters = request.value(QStringLiteral("filters")).toArray();
    ASSERT_EQ(filters.size(), 1) << asked.toStdString();
    EXPECT_EQ(filters[0][0].toString().trimmed(), QStringLiteral("Audio files"));
    EXPECT_EQ(filters[0][1].toArray(), patterns) << asked.toStdString();

    ASSERT_TRUE(QDBusReply<bool>(chooser().call(QStringLiteral("Pick"), paths)).value());
    const QDir transfer(FileManager::transferFolderURL()->toLocalFile());
    auto* hub = driver.find(QStringLiteral("CloudHubView"))->property("viewModel").value<CloudHubViewModel*>();
    ASSERT_TRUE(hub);
    // Beside the sample songs a new library starts with.
    const auto landed = [&] {
        return std::all_of(paths.begin(), paths.end(),
            [&](const QString& path) { return transfer.exists(QFileInfo(path).fileName()); });
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return landed() && !hub->importManager()->isImporting(); }, AppDriver::stepTimeoutMs));
    for (const QString& path : paths)
        EXPECT_EQ(contents(transfer.filePath(QFileInfo(path).fileName())), contents(path)) << path.toStdString();
    EXPECT_FALSE(hub->showFileImporter());
}

// As the app starts: the desktop's file chooser unless the user names a platform theme.
int main(int argc, char** argv)
{
    qunsetenv("QT_QPA_PLATFORMTHEME");
    DesktopFileChooser::prepare();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Import from Files on a desktop with no portal and no desktop name, as on plain openbox: the
// Import tab's card opens GTK's chooser in a real X window, driven by xdotool as a user drives it
// with the keyboard. Three songs picked at once all land in Transfer; a typed name that is not
// there is said in the app's alert, by its own name.
#include "generator/AudioFixture.h"
#include "import/CloudHubViewModel.h"
#include "platform/ui/DesktopFileChooser.h"
#include "store/TransferFolder.h"
#include "support/AppDriver.h"
#include "support/ConsoleCapture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
const QString chooserTitle = QStringLiteral("Import from Files");

// What xdotool printed; it sends its events and returns without waiting for the app.
QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class FilesChooserInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "One.mp3", "Two.flac", "Three.m4a" }) {
            songs << QDir(picked.path()).filePath(QLatin1String(name));
            ASSERT_EQ(writeAudioFixture(songs.last(), AudioFixture {}), "") << name;
        }
        ASSERT_EQ(driver.start(), "");
        ASSERT_TRUE(DesktopFileChooser::isAvailable()) << "GTK's chooser cannot be loaded";
        QQuickItem* tab = driver.find(QStringLiteral("cloudTabItem"));
        ASSERT_TRUE(tab && driver.tap(tab));
        hub = driver.find(QStringLiteral("CloudHubView"))->property("viewModel").value<CloudHubViewModel*>();
        ASSERT_TRUE(hub);
    }

    // The card tapped and the chooser's window up, with the location bar open on `typed`.
    testing::AssertionResult openChooserAndType(const QString& typed)
    {
        QQuickItem* card = driver.find(QStringLiteral("filesCard"));
        if (!card || !driver.tap(card))
            return testing::AssertionFailure() << "no Import from Files card";
        // Keys go to the window that has the keyboard: the chooser, once the window manager gave it.
        const auto chooserActive = [] {
            const QString chooser = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), u'^' + chooserTitle + u'$' });
            return !chooser.isEmpty() && chooser == xdotool({ QStringLiteral("getactivewindow") });
        };
        if (!QTest::qWaitFor(chooserActive, AppDriver::stepTimeoutMs))
            return testing::AssertionFailure() << "no active window titled " << chooserTitle.toStdString();
        picker = driver.window().findChild<QObject*>(QStringLiteral("audioFilePicker"));
        if (!picker)
            return testing::AssertionFailure() << "no file dialog";
        xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+l") });
        xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), typed });
        return testing::AssertionSuccess();
    }
    testing::AssertionResult importEnds()
    {
        const bool ended = QTest::qWaitFor(
            [&] { return !hub->showFileImporter() && !hub->importManager()->isImporting(); }, AppDriver::stepTimeoutMs);
        return ended ? testing::AssertionSuccess() : testing::AssertionFailure() << "the import did not end";
    }

    TempHome home;
    QTemporaryDir picked;
    QStringList songs;
    AppDriver driver;
    CloudHubViewModel* hub = nullptr;
    QObject* picker = nullptr;
};
} // namespace

// One app for both picks: a process makes its app once.
TEST_F(FilesChooserInWindow, ANameThatIsNotThereIsSaidThenThreeSongsPickedAtOnceAllLandInTransfer)
{
    {
        SCOPED_TRACE("a typed name that is not there");
        ConsoleCapture console;
        const QString missing = picked.path() + QStringLiteral("/Missing.mp3");
        ASSERT_TRUE(openChooserAndType(missing));
        // Return once the chooser has taken the whole name.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return DesktopFileChooser::pickedFiles(picker) == QList { QUrl::fromLocalFile(missing) }; },
            AppDriver::stepTimeoutMs));
        xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
        ASSERT_TRUE(importEnds());
        QQuickItem* message = driver.find(QStringLiteral("alertMessage"));
        ASSERT_TRUE(message) << "no alert";
        EXPECT_EQ(
            message->property("text").toString(), QStringLiteral("1 of 1 song could not be imported: 1 not found."));
        EXPECT_TRUE(console.lines.contains(QStringLiteral("Could not import Missing.mp3 (not found)")))
            << console.lines.join(u'\n').toStdString();
        QQuickItem* ok = driver.find(QStringLiteral("alertButton_OK"));
        ASSERT_TRUE(ok && driver.tap(ok));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !hub->hasAlert(); }, AppDriver::stepTimeoutMs));
    }

    SCOPED_TRACE("three songs picked at once");
    const QUrl folder = QUrl::fromLocalFile(picked.path());
    ASSERT_TRUE(openChooserAndType(picked.path() + u'/'));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return DesktopFileChooser::pickedFiles(picker) == QList { folder }; }, AppDriver::stepTimeoutMs));
    // Return goes into the folder, whose first song is then selected.
    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QUrl> selected = DesktopFileChooser::pickedFiles(picker);
            return selected.size() == 1 && folder.isParentOf(selected.first());
        },
        AppDriver::stepTimeoutMs));
    // The folder's list fills as GTK reads it: everything in it selected once it is there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
            return DesktopFileChooser::pickedFiles(picker).size() == songs.size();
        },
        AppDriver::stepTimeoutMs));
    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(importEnds());
    const QDir transfer(FileManager::transferFolderURL()->toLocalFile());
    for (const QString& song : songs)
        EXPECT_TRUE(transfer.exists(QFileInfo(song).fileName())) << song.toStdString();
    EXPECT_FALSE(hub->hasAlert()) << hub->alertMessage().toStdString();
}

// As the app starts on a desktop that names itself nowhere: GTK's chooser, since no portal answers.
int main(int argc, char** argv)
{
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("XDG_CURRENT_DESKTOP");
    DesktopFileChooser::prepare();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// A umask that lets everyone read what is made, as many desktops have.
class OpenUmask {
public:
    OpenUmask()
        : previous_(::umask(022))
    { }
    ~OpenUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

mode_t modeOf(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// The app itself on a first launch in a home it makes: its folders, database and preferences are
// its user's alone; the Transfer folder holds the user's songs and is left to the umask.
TEST(PrivateFiles, AFirstLaunchKeepsTheAppsOwnFilesToItsUser)
{
    const OpenUmask umask;
    TempHome temporary;
    const QString home = temporary.path() + QStringLiteral("/home");
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUNEVALE_HOME", home);
    environment.insert("TUNEVALE_AUDIO_OUTPUT", "null");
    environment.insert("TUNEVALE_FRAME_STAMPS", "1");
    app.setProcessEnvironment(environment);
    app.setReadChannel(QProcess::StandardError);
    app.start(TUNEVALE_BINARY, {});
    ASSERT_TRUE(app.waitForStarted());
    // By the first frame the database is installed and the preferences opened.
    QByteArray errors;
    const QDeadlineTimer deadline(60000);
    while (!errors.contains("frame stamp: first frame") && !deadline.hasExpired()
        && app.waitForReadyRead(int(deadline.remainingTime())))
        errors += app.readAllStandardError();
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(30000));
    ASSERT_TRUE(errors.contains("frame stamp: first frame")) << errors.constData();
    ASSERT_TRUE(QFile::exists(home + "/Documents/DB_Tunevale.db"));
    ASSERT_TRUE(QFile::exists(home + "/Preferences/defaults.ini"));

    const QString transfer = home + QStringLiteral("/Documents/Transfer");
    EXPECT_EQ(modeOf(home) & 07777, 0700u);
    int checked = 0;
    QDirIterator entries(
        home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path == transfer || path.startsWith(transfer + u'/'))
            continue;
        const mode_t mode = modeOf(path);
        EXPECT_EQ(mode & 07777, S_ISDIR(mode) ? 0700u : 0600u) << path.toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 5);
}
} // namespace

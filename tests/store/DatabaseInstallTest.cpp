#include "store/DatabaseInstall.h"

#include "support/ConsoleCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

namespace {
bool hasTables(const QString& path)
{
    SQLite::Database db(path.toStdString());
    return db.tableExists("Playlists") && db.tableExists("Songs") && db.tableExists("Favorite");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST(DatabaseInstall, FirstLaunchCopiesSilentlyAndLaterLaunchesReportTheFile)
{
    QTemporaryDir documents;
    ConsoleCapture console;

    const auto path = installDatabaseFile(documents.path());
    ASSERT_EQ(path, documents.filePath("DB_Tunevale.db"));
    EXPECT_TRUE(console.lines.isEmpty());
    EXPECT_TRUE(hasTables(*path));
    EXPECT_TRUE(QFile::permissions(*path) & QFile::WriteOwner) << "a copy out of the resources must be writable";

    {
        SQLite::Database db(path->toStdString(), SQLite::OPEN_READWRITE);
        db.exec("insert into Favorite (name) values ('kept.mp3')");
    }
    installDatabaseFile(documents.path());
    EXPECT_EQ(console.lines, QStringList({ "Database file found at path: " + QUrl::fromLocalFile(*path).toString() }));
    SQLite::Database db(path->toStdString());
    EXPECT_EQ(db.execAndGet("select count(*) from Favorite").getInt(), 1) << "a valid file is never touched";
}

TEST(DatabaseInstall, ABrokenFileFromAnEarlierFailedInstallIsReplaced)
{
    for (const QByteArray& leftover : { QByteArray(), QByteArray("not a database at all") }) {
        QTemporaryDir documents;
        writeFile(documents.filePath("DB_Tunevale.db"), leftover);
        ConsoleCapture console;
        const auto path = installDatabaseFile(documents.path());
        ASSERT_TRUE(path);
        EXPECT_TRUE(hasTables(*path)) << leftover.constData();
        EXPECT_TRUE(console.lines.isEmpty());
    }
}

TEST(DatabaseInstall, MissingResourceOrDocumentsAreReported)
{
    QTemporaryDir documents;
    ConsoleCapture console;
    EXPECT_EQ(installDatabaseFile(std::nullopt), std::nullopt);
    EXPECT_TRUE(console.lines.isEmpty());

    const auto path = installDatabaseFile(documents.path(), ":/nowhere/DB_Tunevale.db");
    EXPECT_EQ(path, documents.filePath("DB_Tunevale.db"));
    EXPECT_EQ(console.lines, QStringList({ "Uh oh - DB_Tunevale.db is not in the app bundle" }));
    EXPECT_FALSE(QFile::exists(*path));
}

TEST(DatabaseInstall, AFailedCopyIsReported)
{
    QTemporaryDir documents;
    QDir(documents.path()).mkdir("DB_Tunevale.db"); // nothing can be written in its place
    ConsoleCapture console;
    installDatabaseFile(documents.path());
    ASSERT_EQ(console.lines.size(), 1);
    EXPECT_TRUE(console.lines.first().startsWith("Unable to copy foo.db: ")) << console.lines.first().toStdString();
    EXPECT_TRUE(QFileInfo(documents.filePath("DB_Tunevale.db")).isDir());
}

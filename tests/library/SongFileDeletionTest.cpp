/*
 * Checks that Utilities::deleteSongFile removes a file only when given the plain name of a regular
 * file directly under the transfer folder. For any other name it removes nothing and prints
 * exactly one console line. Each test runs in a TempHome, with a subfolder file, a store file and
 * a database file in documents as things that must survive. Console output is captured in printed
 * for the length of each test.
 */
#include "library/SongFileDeletion.h"

#include "platform/core/Console.h"
#include "store/TransferFolder.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
class DeleteSongFile : public testing::Test {
protected:
    void SetUp() override
    {
        // Routes every console line into printed. TearDown clears the sink so that later tests do
        // not write into this finished fixture.
        Console::setSink([this](const QString& line) { printed.append(line); });
        transfer = FileManager::transferFolderURL()->toLocalFile();
        QDir(transfer).mkpath(QStringLiteral("Folder"));
        write(QDir(transfer).filePath(QStringLiteral("Folder/inner.mp3")));
        write(QDir(transfer).filePath(QStringLiteral("song.mp3")));
        write(QDir(home.documents()).filePath(QStringLiteral("DB_Tunevale.db")));
    }
    void TearDown() override { Console::setSink(nullptr); }

    // The helper is void so that ASSERT_TRUE can return from it on failure.
    static void write(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    TempHome home;
    QString transfer;
    QStringList printed;
};

TEST_F(DeleteSongFile, RemovesAFileOfTheStore)
{
    Utilities::deleteSongFile(QStringLiteral("song.mp3"));
    EXPECT_FALSE(QFile::exists(QDir(transfer).filePath(QStringLiteral("song.mp3"))));
    EXPECT_TRUE(printed.isEmpty());
}

// Names come from outside: anything but one plain file name of a regular file removes nothing.
TEST_F(DeleteSongFile, RefusesNamesThatAreNotAPlainFile)
{
    // The names cover empty, dot and parent names, a path that climbs out of the folder, a
    // subfolder path, an absolute path, a trailing newline, an embedded NUL (the ten bytes include
    // the \0 and x), a U+0085 line separator, a folder and a missing file.
    const QString names[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../DB_Tunevale.db"),
        QStringLiteral("Folder/inner.mp3"),
        QStringLiteral("/etc/hostname"),
        QStringLiteral("song.mp3\n"),
        QString::fromUtf8("song.mp3\0x", 10),
        QStringLiteral("so\u0085ng.mp3"),
        QStringLiteral("Folder"),
        QStringLiteral("missing.mp3"),
    };
    for (const QString& name : names) {
        printed.clear();
        Utilities::deleteSongFile(name);
        EXPECT_EQ(printed.size(), 1) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(QDir(home.documents()).filePath(QStringLiteral("DB_Tunevale.db"))));
    EXPECT_TRUE(QFile::exists(QDir(transfer).filePath(QStringLiteral("Folder/inner.mp3"))));
    EXPECT_TRUE(QFile::exists(QDir(transfer).filePath(QStringLiteral("song.mp3"))));
}
} // namespace

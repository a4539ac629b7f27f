/*
 * Checks songInfoModel::init, which builds a song's record from a path: the title is the file
 * name, the link is the path, size and date come from the file's attributes, and length and tags
 * come from reading the audio. A missing file gives "unknown" fields and a length of "00:00". A
 * broken or untagged file keeps its size but gives "unknown" tags. The record's fields are shown
 * to QML as read-only gadget properties. Repeated lookups go through the metadata cache, so a file
 * is read again only when its identity changes.
 */
#include "store/songInfoModel.h"

#include "generator/AudioFixture.h"
#include "platform/core/ByteCountFormatter.h"
#include "platform/core/FileAttributes.h"
#include "store/SongDateFormatter.h"

#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
// Only the artist varies, so two files of equal size can still be told apart by the tag they
// carry.
AudioFixture taggedSong(const QString& artist)
{
    AudioFixture fixture;
    fixture.durationSeconds = 1.5;
    fixture.tags = {
        { QStringLiteral("title"), QStringLiteral("Harbour Lights") },
        { QStringLiteral("artist"), artist },
        { QStringLiteral("album"), QStringLiteral("Piers") },
        { QStringLiteral("genre"), QStringLiteral("Folk") },
    };
    return fixture;
}

// setFileTime needs an open file; an ASSERT failure here returns from this helper only, not from
// the test.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

class SongInfoModel : public testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(SongInfoModel, DescribesASongFileInASubFolder)
{
    // The song sits in a sub-folder to show that the title is the bare file name, without the
    // folder.
    QDir(dir.path()).mkpath(QStringLiteral("Live"));
    const QString path = dir.filePath(QStringLiteral("Live/Song.flac"));
    ASSERT_EQ(writeAudioFixture(path, taggedSong(QStringLiteral("Mara Lind"))), QString());

    const songInfoModel song = songInfoModel::init(path);
    const auto attributes = FileAttributes::ofItem(path);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(song.songTitle, QStringLiteral("Song.flac"));
    EXPECT_EQ(song.songLink, path);
    EXPECT_EQ(song.songSize(), ByteCountFormatter::fileSizeText(attributes->size));
    // The 1.5-second fixture reads as 00:02, so the length is not cut down to the whole second
    // below.
    EXPECT_EQ(song.songLength, QStringLiteral("00:02"));
    EXPECT_EQ(song.artist, QStringLiteral("Mara Lind"));
    EXPECT_EQ(song.album, QStringLiteral("Piers"));
    EXPECT_EQ(song.genre, QStringLiteral("Folk"));
    EXPECT_EQ(song.name, QStringLiteral("Harbour Lights"));
    // Some file systems report no creation date, in which case the date reads "unknown".
    EXPECT_EQ(song.date(),
        attributes->creationDate ? songDateFormatter().string(*attributes->creationDate) : QStringLiteral("unknown"));
}

TEST_F(SongInfoModel, AMissingFileIsUnknownEverywhere)
{
    const QString path = dir.filePath(QStringLiteral("gone.mp3"));
    const songInfoModel song = songInfoModel::init(path);
    EXPECT_EQ(song.songTitle, QStringLiteral("gone.mp3"));
    EXPECT_EQ(song.songLink, path);
    // The tag fields are optionals, yet init fills each one even for a missing file, so
    // dereferencing them is expected to hold "unknown".
    for (const auto& field : { song.songSize(), song.date(), *song.artist, *song.album, *song.genre, *song.name })
        EXPECT_EQ(field, QStringLiteral("unknown"));
    EXPECT_EQ(song.songLength, QStringLiteral("00:00"));
}

TEST_F(SongInfoModel, BrokenAndUntaggedFilesGiveUnknownTags)
{
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        { "empty.mp3", {} },
        { "noise.m4a", QByteArray(5000, '\x7f') },
        { "header.wav", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) },
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const songInfoModel song = songInfoModel::init(path);
        for (const auto& field : { song.artist, song.album, song.genre, song.name })
            EXPECT_EQ(field, QStringLiteral("unknown")) << c.name;
        EXPECT_EQ(song.songLength, QStringLiteral("00:00")) << c.name;
        // The file exists even when its audio cannot be read, so its size is still known.
        EXPECT_NE(song.songSize(), QStringLiteral("unknown")) << c.name;
    }

    const QString untagged = dir.filePath(QStringLiteral("plain.w64"));
    ASSERT_EQ(writeAudioFixture(untagged), QString());
    const songInfoModel song = songInfoModel::init(untagged);
    EXPECT_EQ(song.artist, QStringLiteral("unknown"));
    EXPECT_EQ(song.name, QStringLiteral("unknown"));
    // The untagged fixture still has a readable length, so only the tags fall back to "unknown".
    EXPECT_EQ(song.songLength, QStringLiteral("00:01"));
}

TEST_F(SongInfoModel, ShowsEveryFieldToQml)
{
    const QString path = dir.filePath(QStringLiteral("Song.flac"));
    ASSERT_EQ(writeAudioFixture(path, taggedSong(QStringLiteral("Mara Lind"))), QString());
    const songInfoModel song = songInfoModel::init(path);
    const QMetaObject& meta = songInfoModel::staticMetaObject;
    const QHash<QString, std::optional<QString>> fields = {
        { "songTitle", song.songTitle },
        { "songSize", song.songSize() },
        { "songLength", song.songLength },
        { "songLink", song.songLink },
        { "artist", song.artist },
        { "album", song.album },
        { "genre", song.genre },
        { "date", song.date() },
        { "name", song.name },
    };
    // A property added to the class without an entry in this table fails here, before the loop
    // compares values.
    ASSERT_EQ(meta.propertyCount(), fields.size());
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        EXPECT_FALSE(property.isWritable()) << property.name();
        EXPECT_EQ(property.readOnGadget(&song).toString(), fields.value(QString::fromLatin1(property.name())))
            << property.name();
    }
}

// The metadata cache knows a file by the file itself (device, inode), its size and its
// modification time.
TEST_F(SongInfoModel, RereadsAChangedFileOnly)
{
    const QString path = dir.filePath(QStringLiteral("Same.mp3"));
    const QString alpha = dir.filePath(QStringLiteral("Alpha.mp3"));
    const QString omega = dir.filePath(QStringLiteral("Omega.mp3"));
    ASSERT_EQ(writeAudioFixture(alpha, taggedSong(QStringLiteral("Alpha"))), QString());
    ASSERT_EQ(writeAudioFixture(omega, taggedSong(QStringLiteral("Omega"))), QString());
    // Equal sizes let the rewrite below change the bytes while the size stays the same.
    ASSERT_EQ(QFileInfo(alpha).size(), QFileInfo(omega).size());
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // One fixed time lets both the copy and the rewrite carry the same modification second.
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC);
    ASSERT_TRUE(QFile::copy(alpha, path));
    setModified(path, modified);
    EXPECT_EQ(songInfoModel::init(path).artist, QStringLiteral("Alpha"));

    // Written again in place, same size and time: nothing tells, the cached tags stand.
    {
        // Opening for read-write, without truncating, overwrites the bytes in place, so the inode
        // stays the same.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(bytesOf(omega));
    }
    setModified(path, modified);
    // Device, inode, size and time are all unchanged, so the cache keeps serving the first file's
    // tags.
    EXPECT_EQ(songInfoModel::init(path).artist, QStringLiteral("Alpha"));

    // Five seconds later counts as a new identity, and the new bytes are read.
    setModified(path, modified.addSecs(5));
    EXPECT_EQ(songInfoModel::init(path).artist, QStringLiteral("Omega"));

    // Another file put in its place, with the same size and time.
    setModified(alpha, modified.addSecs(5));
    // The renamed file has the same size and time as the one it replaces but a different inode, so
    // it is read afresh.
    ASSERT_EQ(std::rename(QFile::encodeName(alpha).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_EQ(songInfoModel::init(path).artist, QStringLiteral("Alpha"));
}
} // namespace

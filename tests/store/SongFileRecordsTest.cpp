/*
 * Writes songs of many file types, with and without tags and covers, plus unreadable and absent
 * files. It compares records read by songInfoModelsOf on several threads against
 * songInfoModel::init called one file at a time. It also checks what the shared SongMetadataCache
 * holds afterwards, and that records from one scan share the storage of their repeated texts. The
 * shared cache is emptied before each comparison and at the end of each test, since every test
 * uses the same instance.
 */
#include "store/SongFileRecords.h"

#include "generator/AudioFixture.h"
#include "store/FileIdentityKey.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Flattens a song into comparable strings, with absent fields read as empty.
QStringList fieldsOf(const songInfoModel& song)
{
    return { song.songLink.value_or(QString()), song.songTitle.value_or(QString()), song.artist.value_or(QString()),
        song.album.value_or(QString()), song.genre.value_or(QString()), song.name.value_or(QString()),
        song.songLength.value_or(QString()), song.songSize(), song.creationDate.value_or(QDateTime()).toString() };
}

QList<QStringList> fieldsOf(const QList<songInfoModel>& songs)
{
    QList<QStringList> fields;
    for (const songInfoModel& song : songs)
        fields.append(fieldsOf(song));
    return fields;
}

// What the shared cache holds for each file afterwards, and how many records in all.
QStringList cacheContents(const QList<SongFile>& files)
{
    SongMetadataCache& cache = SongMetadataCache::shared();
    // The first entry is the cache's total count, followed by one entry per file.
    QStringList contents { QString::number(cache.count()) };
    for (const SongFile& file : files) {
        const auto identity = FileIdentity::of(file.attributes);
        // A file without attributes, or whose identity cannot be formed, counts as not cached.
        const auto held = identity ? cache.cached(file.path, *identity) : std::nullopt;
        contents.append(held
                ? QStringList { held->artist, held->album, held->genre, held->name, held->length }.join(u'|')
                : QStringLiteral("none"));
    }
    return contents;
}

// Songs of every accepted type, tagged and not, with covers where the type carries them, and files
// that cannot be read: records read on many threads must be the records read one by one, and
// leave the cache as they do.
TEST(SongFileRecords, ReadOnManyThreadsAsOneByOne)
{
    QTemporaryDir dir;
    const AttachedPicture cover = solidPicture({ 40, 30 }, Qt::darkCyan, AttachedPicture::Format::Jpeg);
    const struct {
        const char* extension;
        bool carriesTags;
        bool carriesPictures;
    } types[] = {
        { "mp3", true, true },
        { "flac", true, true },
        { "m4a", true, true },
        { "aiff", true, true },
        { "wav", true, false },
        { "aac", true, false },
        { "caf", true, false },
        { "au", true, false },
        { "ac3", false, false },
        { "w64", false, false },
    };
    QList<SongFile> files;
    QStringList artists;
    for (const auto& type : types) {
        // Take 0 carries tags, plus a cover where the type supports pictures; take 1 has neither
        // and lasts 2.2 s rather than 1.2 s.
        for (int take = 0; take < 2; ++take) {
            AudioFixture fixture;
            fixture.durationSeconds = 1.2 + take;
            fixture.channels = 1;
            const QString artist = QStringLiteral("Artist %1 %2").arg(QLatin1String(type.extension)).arg(take);
            if (take == 0) {
                fixture.tags = {
                    { QStringLiteral("title"), QStringLiteral("Tidal Ĉart") },
                    { QStringLiteral("artist"), artist },
                    { QStringLiteral("album"), QStringLiteral("Piers") },
                    { QStringLiteral("genre"), QStringLiteral("Folk") },
                };
                if (type.carriesPictures)
                    fixture.pictures = { cover };
            }
            // Files are named by take and extension, so each type gets two distinct files.
            const QString path = dir.filePath(QStringLiteral("song%1.%2").arg(take).arg(QLatin1String(type.extension)));
            ASSERT_EQ(writeAudioFixture(path, fixture), QString()) << path.toStdString();
            files.append({ path, FileAttributes::ofItem(path) });
            // Types marked as not carrying tags are expected to read as unknown even when tags
            // were written.
            artists.append(take == 0 && type.carriesTags ? artist : QStringLiteral("unknown"));
        }
    }
    // A file of junk bytes and an empty file stand for songs that cannot be read.
    for (const auto& [name, bytes] :
        { std::pair { "broken.mp3", QByteArray(3000, 'x') }, { "empty.flac", QByteArray() } }) {
        ASSERT_TRUE(writeTestFile(dir.filePath(QLatin1String(name)), bytes));
        files.append({ dir.filePath(QLatin1String(name)), FileAttributes::ofItem(dir.filePath(QLatin1String(name))) });
        artists.append(QStringLiteral("unknown"));
    }
    // A path with no file and no attributes.
    files.append({ dir.filePath(QStringLiteral("gone.wav")), std::nullopt });
    artists.append(QStringLiteral("unknown"));

    SongMetadataCache& cache = SongMetadataCache::shared();
    cache.removeAll();
    QList<songInfoModel> oneByOne;
    // The one-by-one records, and the cache they leave, are the baseline that every threaded read
    // must match.
    for (const SongFile& file : files)
        oneByOne.append(songInfoModel::init(file.path, file.attributes));
    const QStringList cachedOneByOne = cacheContents(files);
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(oneByOne.at(i).artist, artists.at(i)) << files.at(i).path.toStdString();

    // One thread and four threads must both give the same results.
    for (const int threads : { 1, 4 }) {
        cache.removeAll();
        // Starts from an empty cache, so the threaded read parses each file itself.
        EXPECT_EQ(fieldsOf(songInfoModelsOf(files, threads)), fieldsOf(oneByOne)) << threads << " threads";
        EXPECT_EQ(cacheContents(files), cachedOneByOne) << threads << " threads";
        // Again, from the records just kept.
        EXPECT_EQ(fieldsOf(songInfoModelsOf(files, threads)), fieldsOf(oneByOne)) << threads << " threads, cached";
    }
    // Leaves the shared cache empty for whatever runs next.
    cache.removeAll();
}
// The songs of a first scan take the texts they repeat (artist, album, genre, length) from the
// records cache, each held once, not the copies each file's reading made.
TEST(SongFileRecords, SongsOfAFirstScanShareTheTextsTheyRepeat)
{
    QTemporaryDir dir;
    QList<SongFile> files;
    for (const char* name : { "one.mp3", "two.mp3", "three.mp3" }) {
        AudioFixture fixture;
        fixture.durationSeconds = 1;
        fixture.tags = { { QStringLiteral("title"), QLatin1String(name) },
            { QStringLiteral("artist"), QStringLiteral("Band") }, { QStringLiteral("album"), QStringLiteral("Piers") },
            { QStringLiteral("genre"), QStringLiteral("Folk") } };
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_EQ(writeAudioFixture(path, fixture), QString());
        files.append({ path, FileAttributes::ofItem(path) });
    }
    // Emptied first so that every record comes from reading its file.
    SongMetadataCache::shared().removeAll();
    const QList<songInfoModel> songs = songInfoModelsOf(files, 2);
    ASSERT_EQ(songs.size(), 3);
    for (const songInfoModel& song : songs) {
        EXPECT_EQ(song.artist, QStringLiteral("Band"));
        // Equal constData pointers mean the strings share one buffer, not merely equal text.
        EXPECT_EQ(song.artist->constData(), songs.first().artist->constData());
        EXPECT_EQ(song.album->constData(), songs.first().album->constData());
        EXPECT_EQ(song.genre->constData(), songs.first().genre->constData());
        EXPECT_EQ(song.songLength->constData(), songs.first().songLength->constData());
    }
    SongMetadataCache::shared().removeAll();
}
} // namespace

/*
 * Checks ArtworkLoader by installing lambdas in ArtworkSource::shared() that read the fixture's
 * cache and onDisk tables and count their calls. HeldLoads keeps each load queued until a test
 * runs it. The tests cover a cache hit shown at once, a miss that shows the placeholder until its
 * load finishes, a load that finishes after the link has changed, and empty links.
 */
#include "ui/ArtworkLoader.h"
#include "store/ArtworkSource.h"
#include "support/HeldLoads.h"

#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
QImage filled(Qt::GlobalColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A source whose cache the test fills and a loader whose loads wait until the test runs them;
// it counts what the loader asked of the source.
class ArtworkLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first lambda answers cache lookups and counts them. The second counts loads and
        // falls back to the placeholder for links missing from onDisk. The third gives the
        // placeholder.
        ArtworkSource::shared() = {
            [this](const QString& songLink, bool thumbnail) -> std::optional<QImage> {
                ++cacheReads;
                // SetUp turns thumbnails on, so every cache read must ask for one.
                EXPECT_TRUE(thumbnail);
                return cache.contains(songLink) ? std::optional(cache.value(songLink)) : std::nullopt;
            },
            [this](const QString& songLink, bool) {
                ++loads;
                return onDisk.value(songLink, placeholder);
            },
            [this] { return placeholder; },
        };
        loader.setThumbnail(true);
    }

    const QImage placeholder = filled(Qt::gray);
    QHash<QString, QImage> cache;
    QHash<QString, QImage> onDisk;
    int cacheReads = 0;
    int loads = 0;
    HeldLoads held;
    // Declared after held, because members are built in declaration order and held's runner must
    // exist when it is handed to the loader.
    ArtworkLoader loader { held.runner() };
};
} // namespace

TEST_F(ArtworkLoaderTest, CachedThumbnailIsThereAtOnceWithoutALoad)
{
    cache.insert(QStringLiteral("/music/a.mp3"), filled(Qt::red));
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(loader.image(), filled(Qt::red));
    EXPECT_TRUE(held.tasks.isEmpty());
}

TEST_F(ArtworkLoaderTest, MissShowsThePlaceholderUntilTheLoadArrives)
{
    onDisk.insert(QStringLiteral("/music/a.mp3"), filled(Qt::blue));
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(loader.image(), placeholder);
    ASSERT_EQ(held.tasks.size(), 1);
    held.run(0);
    EXPECT_EQ(loader.image(), filled(Qt::blue));
    EXPECT_EQ(loads, 1);
}

TEST_F(ArtworkLoaderTest, EarlierImageStaysWhileTheNextLoads)
{
    cache.insert(QStringLiteral("/music/a.mp3"), filled(Qt::red));
    onDisk.insert(QStringLiteral("/music/b.mp3"), filled(Qt::blue));
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    loader.setSongLink(QStringLiteral("/music/b.mp3"));
    EXPECT_EQ(loader.image(), filled(Qt::red));
    ASSERT_EQ(held.tasks.size(), 1);
    held.run(0);
    EXPECT_EQ(loader.image(), filled(Qt::blue));
}

TEST_F(ArtworkLoaderTest, LoadForAnEarlierSongIsDropped)
{
    onDisk.insert(QStringLiteral("/music/slow.mp3"), filled(Qt::blue));
    cache.insert(QStringLiteral("/music/b.mp3"), filled(Qt::red));
    loader.setSongLink(QStringLiteral("/music/slow.mp3"));
    loader.setSongLink(QStringLiteral("/music/b.mp3"));
    QSignalSpy changes(&loader, &ArtworkLoader::imageChanged);
    ASSERT_EQ(held.tasks.size(), 1);
    // The queued load for slow.mp3 still runs, but b.mp3 was already shown from the cache, so its
    // result must neither replace the image nor emit imageChanged.
    held.run(0);
    EXPECT_EQ(loader.image(), filled(Qt::red));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ArtworkLoaderTest, EmptyLinkShowsThePlaceholderAndTouchesNoCache)
{
    loader.setSongLink(QString());
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    loader.setSongLink(QString());
    ASSERT_EQ(held.tasks.size(), 1);
    held.run(0);
    EXPECT_EQ(loader.image(), placeholder);
    // Only a.mp3 reaches the cache, so there is one read. The load still queued for a.mp3 finishes
    // after the link was cleared and must not replace the placeholder.
    EXPECT_EQ(cacheReads, 1);
}

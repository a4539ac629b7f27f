#include "ui/ArtworkLoader.h"
#include "store/ArtworkSource.h"

#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {
QImage filled(Qt::GlobalColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A source whose cache the test fills and whose loads can be held back until released; it counts
// what the loader asked of it.
class ArtworkLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = ArtworkSource::shared();
        ArtworkSource::shared() = {
            [this](const QString& songLink, bool thumbnail) -> std::optional<QImage> {
                ++cacheReads;
                EXPECT_TRUE(thumbnail);
                return cache.contains(songLink) ? std::optional(cache.value(songLink)) : std::nullopt;
            },
            [this](const QString& songLink, bool) {
                {
                    QMutexLocker lock(&mutex);
                    ++loads;
                }
                if (songLink == heldBack)
                    gate.acquire();
                QMutexLocker lock(&mutex);
                return onDisk.value(songLink, placeholder);
            },
            [this] { return placeholder; },
        };
    }

    void TearDown() override
    {
        gate.release(10);
        QThreadPool::globalInstance()->waitForDone();
        ArtworkSource::shared() = saved;
    }

    [[nodiscard]] int loadCount()
    {
        QMutexLocker lock(&mutex);
        return loads;
    }

    ArtworkSource saved;
    const QImage placeholder = filled(Qt::gray);
    QHash<QString, QImage> cache;
    QHash<QString, QImage> onDisk;
    QString heldBack;
    QSemaphore gate;
    QMutex mutex;
    int cacheReads = 0;
    int loads = 0;
};
} // namespace

TEST_F(ArtworkLoaderTest, CachedThumbnailIsThereAtOnceWithoutALoad)
{
    cache.insert(QStringLiteral("/music/a.mp3"), filled(Qt::red));
    ArtworkLoader loader;
    loader.setThumbnail(true);
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(loader.image(), filled(Qt::red));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(loadCount(), 0);
}

TEST_F(ArtworkLoaderTest, MissShowsThePlaceholderUntilTheLoadArrives)
{
    onDisk.insert(QStringLiteral("/music/a.mp3"), filled(Qt::blue));
    ArtworkLoader loader;
    loader.setThumbnail(true);
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(loader.image(), placeholder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader.image() == filled(Qt::blue); }));
    EXPECT_EQ(loadCount(), 1);
}

TEST_F(ArtworkLoaderTest, EarlierImageStaysWhileTheNextLoads)
{
    cache.insert(QStringLiteral("/music/a.mp3"), filled(Qt::red));
    onDisk.insert(QStringLiteral("/music/b.mp3"), filled(Qt::blue));
    heldBack = QStringLiteral("/music/b.mp3");
    ArtworkLoader loader;
    loader.setThumbnail(true);
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    loader.setSongLink(QStringLiteral("/music/b.mp3"));
    QTest::qWait(20);
    EXPECT_EQ(loader.image(), filled(Qt::red));
    gate.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader.image() == filled(Qt::blue); }));
}

TEST_F(ArtworkLoaderTest, LoadForAnEarlierSongIsDropped)
{
    onDisk.insert(QStringLiteral("/music/slow.mp3"), filled(Qt::blue));
    cache.insert(QStringLiteral("/music/b.mp3"), filled(Qt::red));
    heldBack = QStringLiteral("/music/slow.mp3");
    ArtworkLoader loader;
    loader.setThumbnail(true);
    loader.setSongLink(QStringLiteral("/music/slow.mp3"));
    loader.setSongLink(QStringLiteral("/music/b.mp3"));
    QSignalSpy changes(&loader, &ArtworkLoader::imageChanged);
    gate.release();
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
    EXPECT_EQ(loader.image(), filled(Qt::red));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ArtworkLoaderTest, EmptyLinkShowsThePlaceholderAndTouchesNoCache)
{
    ArtworkLoader loader;
    loader.setThumbnail(true);
    loader.setSongLink(QString());
    loader.setSongLink(QStringLiteral("/music/a.mp3"));
    loader.setSongLink(QString());
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
    EXPECT_EQ(loader.image(), placeholder);
    EXPECT_EQ(cacheReads, 1);
}

#include "store/SongMetadataCache.h"

#include <QtConcurrent>

#include <gtest/gtest.h>

#include <tuple>

#include <atomic>

namespace {
SongMetadataCache::Entry entryNamed(const QString& name)
{
    return { QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("genre"), name,
        QStringLiteral("00:01") };
}

TEST(SongMetadataCache, LoadsAKeyOnceAndAnswersTheSameEntry)
{
    SongMetadataCache cache;
    int loads = 0;
    const auto loader = [&] {
        ++loads;
        return entryNamed(QStringLiteral("one"));
    };
    const auto first = cache.entry(QStringLiteral("/a.mp3|10|1.000"), loader);
    const auto second = cache.entry(QStringLiteral("/a.mp3|10|1.000"), loader);
    EXPECT_EQ(first, second);
    EXPECT_EQ(loads, 1);

    // A new size or time is a new key: the file is read again.
    std::ignore = cache.entry(QStringLiteral("/a.mp3|10|2.000"), loader);
    EXPECT_EQ(loads, 2);
}

TEST(SongMetadataCache, DropsTheLeastRecentlyUsedBeyondItsLimit)
{
    SongMetadataCache cache;
    int loads = 0;
    const auto loader = [&] {
        ++loads;
        return entryNamed(QString());
    };
    for (qsizetype i = 0; i < SongMetadataCache::countLimit; ++i)
        std::ignore = cache.entry(QString::number(i), loader);
    std::ignore = cache.entry(QStringLiteral("0"), loader);
    std::ignore = cache.entry(QStringLiteral("one more"), loader);
    ASSERT_EQ(loads, SongMetadataCache::countLimit + 1);

    std::ignore = cache.entry(QStringLiteral("0"), loader);
    EXPECT_EQ(loads, SongMetadataCache::countLimit + 1) << "recently used entry kept";
    std::ignore = cache.entry(QStringLiteral("1"), loader);
    EXPECT_EQ(loads, SongMetadataCache::countLimit + 2) << "oldest entry dropped";
}

TEST(SongMetadataCache, ServesManyThreadsAtOnce)
{
    SongMetadataCache cache;
    std::atomic<int> wrong = 0;
    QList<int> keys(20000);
    std::iota(keys.begin(), keys.end(), 0);
    QtConcurrent::blockingMap(keys, [&](int i) {
        const QString key = QString::number(i % 3000);
        if (cache.entry(key, [&] { return entryNamed(key); }).name != key)
            ++wrong;
    });
    EXPECT_EQ(wrong, 0);
}
} // namespace

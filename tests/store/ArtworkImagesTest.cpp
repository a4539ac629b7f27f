/*
 * Writes short songs that carry chosen embedded pictures into a temporary folder. It checks what
 * artworkImage and thumbnailImage return and what the shared artwork and thumbnail caches hold
 * afterwards. The cases are an undecodable picture, downscaling to the two sizes, a thumbnail read
 * alone, songs without pictures, an empty path, and a file rewritten under the same name.
 */
#include "store/ArtworkImages.h"

#include "generator/AudioFixture.h"
#include "store/ArtworkCache.h"
#include "store/ImageDownscale.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class ArtworkImages : public testing::Test {
protected:
    QTemporaryDir dir;

    // Writes a 0.2 second song holding `pictures` in order and answers its path; a failed write
    // fails the test.
    QString songWithPictures(const QString& name, const QList<AttachedPicture>& pictures)
    {
        const QString path = dir.filePath(name);
        AudioFixture fixture;
        fixture.durationSeconds = 0.2;
        fixture.pictures = pictures;
        EXPECT_EQ(writeAudioFixture(path, fixture), QString());
        return path;
    }
};

TEST_F(ArtworkImages, SkipsAPictureThatDoesNotDecode)
{
    // The first picture only starts like a JPEG, so the expected artwork is the second, blue one.
    const QString path = songWithPictures(QStringLiteral("two.mp3"),
        { { QByteArray("\xff\xd8 broken jpeg"), AttachedPicture::Format::Jpeg }, solidPicture({ 40, 30 }, Qt::blue) });
    const QImage artwork = artworkImage(path);
    EXPECT_EQ(artwork.size(), QSize(40, 30));
    EXPECT_EQ(artwork.pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(ArtworkImages, ReducesArtworkAndThumbnails)
{
    // Artwork keeps its long side at most 600 and thumbnails at most 120, and the aspect is kept.
    // For example, 1200 by 800 becomes 600 by 400 and 120 by 80, and 300 by 1500 becomes 120 by
    // 600 and 24 by 120. A 100 by 90 picture is under both limits and stays as it is.
    const struct {
        QSize picture;
        QSize artwork;
        QSize thumbnail;
    } cases[] = {
        { { 1200, 800 }, { 600, 400 }, { 120, 80 } },
        { { 600, 300 }, { 600, 300 }, { 120, 60 } },
        { { 100, 90 }, { 100, 90 }, { 100, 90 } },
        { { 300, 1500 }, { 120, 600 }, { 24, 120 } },
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file name, so no case reads another case's cached images.
        const QString path
            = songWithPictures(QStringLiteral("cover%1.flac").arg(n++), { solidPicture(c.picture, Qt::darkGreen) });
        EXPECT_EQ(artworkImage(path).size(), c.artwork) << c.picture.width();
        EXPECT_EQ(thumbnailImage(path).size(), c.thumbnail) << c.picture.width();
        EXPECT_EQ(thumbnailCache().objectForFile(path).value_or(QImage()).size(), c.thumbnail);
    }
}

// A list's rows ask for thumbnails only: their covers are read at that size, and none is kept at
// full size for them.
TEST_F(ArtworkImages, AThumbnailAloneKeepsNoFullSizeCover)
{
    const QString path = songWithPictures(
        QStringLiteral("row.mp3"), { solidPicture({ 1200, 800 }, Qt::darkRed, AttachedPicture::Format::Jpeg) });
    const QImage thumbnail = thumbnailImage(path);
    EXPECT_EQ(thumbnail.size(), QSize(120, 80));
    const QColor middle = thumbnail.pixelColor(60, 40);
    // JPEG is lossy, so the colour is compared with a small tolerance.
    EXPECT_NEAR(middle.red(), QColor(Qt::darkRed).red(), 8);
    EXPECT_LT(middle.green() + middle.blue(), 16);
    EXPECT_FALSE(artworkCache().objectForFile(path));
    // Asking for the artwork afterwards still reads it at its own size.
    EXPECT_EQ(artworkImage(path).size(), QSize(600, 400));
}

TEST_F(ArtworkImages, LeavesSmallImagesAlone)
{
    const QImage small(600, 300, QImage::Format_RGB32);
    // An image already within the limit, and a null image, come back as the same image object, as
    // the unchanged cacheKey shows.
    EXPECT_EQ(downscaled(small, 600).cacheKey(), small.cacheKey());
    EXPECT_EQ(downscaled(QImage(), 600).cacheKey(), QImage().cacheKey());
}

TEST_F(ArtworkImages, ASongWithoutArtworkGetsThePlaceholderInBothCaches)
{
    const QString path = songWithPictures(QStringLiteral("bare.m4a"), {});
    const qint64 placeholder = artworkPlaceholder().cacheKey();
    EXPECT_FALSE(artworkPlaceholder().isNull());
    EXPECT_EQ(thumbnailImage(path).cacheKey(), placeholder);
    EXPECT_EQ(artworkCache().objectForFile(path).value_or(QImage()).cacheKey(), placeholder);
    EXPECT_EQ(thumbnailCache().objectForFile(path).value_or(QImage()).cacheKey(), placeholder);
}

TEST_F(ArtworkImages, AnEmptyPathLeavesTheCachesAlone)
{
    const qsizetype artworks = artworkCache().count();
    const qsizetype thumbnails = thumbnailCache().count();
    // An empty path answers the placeholder without adding an entry to either cache.
    EXPECT_EQ(artworkImage(QString()).cacheKey(), artworkPlaceholder().cacheKey());
    EXPECT_EQ(thumbnailImage(QString()).cacheKey(), artworkPlaceholder().cacheKey());
    EXPECT_EQ(artworkCache().count(), artworks);
    EXPECT_EQ(thumbnailCache().count(), thumbnails);
}

// A song uploaded again under the same name shows its new cover, not the cached old one.
TEST_F(ArtworkImages, ASongWrittenAgainGetsItsNewCover)
{
    const QString path = songWithPictures(QStringLiteral("same.mp3"), { solidPicture({ 20, 20 }, Qt::red) });
    EXPECT_EQ(thumbnailImage(path).pixelColor(1, 1), QColor(Qt::red));

    songWithPictures(QStringLiteral("same.mp3"), { solidPicture({ 20, 20 }, Qt::yellow) });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Gives the rewritten file a modification time unlike the one it was cached with, so the cache
    // has a changed file to notice.
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1'500'000'000, Qt::UTC), QFileDevice::FileModificationTime);
    file.close();
    EXPECT_EQ(thumbnailImage(path).pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(artworkImage(path).pixelColor(1, 1), QColor(Qt::yellow));
}
} // namespace

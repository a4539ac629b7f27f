/*
 * Checks that the icon the app builds, and the PNG files named by the build's desktop entry, both
 * hold the drawing at each hicolor size from 16 to 256. A drawing counts as present when a point
 * low in the middle is fully opaque and the top-left corner is fully transparent.
 */
#include "app/AppIcon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>

#include <gtest/gtest.h>

namespace {
// The sizes every desktop looks for in the hicolor theme.
const QList<int> themeSizes { 16, 24, 32, 48, 64, 128, 256 };

// The drawing is there: its middle is opaque, its corners are clear.
void expectDrawn(const QImage& image)
{
    ASSERT_FALSE(image.isNull());
    const int middle = image.width() / 2;
    // The sampled point is the middle column at three-quarters height, so a 16-pixel image is
    // sampled at (8, 12).
    EXPECT_EQ(qAlpha(image.pixel(middle, image.height() * 3 / 4)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}
} // namespace

TEST(AppIcon, TheWindowIconHoldsTheDrawingAtEveryThemeSize)
{
    const QIcon icon = appIcon();
    for (const int size : themeSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        expectDrawn(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(AppIcon, TheDesktopEntryNamesTheIconTheBuildRenders)
{
    QSettings entry(QStringLiteral(TUNEVALE_DESKTOP_ENTRY), QSettings::IniFormat);
    const QString name = entry.value(QStringLiteral("Desktop Entry/Icon")).toString();
    ASSERT_EQ(name, QStringLiteral("tunevale"));
    for (const int size : themeSizes) {
        SCOPED_TRACE(size);
        const QImage image(
            QStringLiteral("%1/%2x%2/apps/%3.png").arg(QStringLiteral(TUNEVALE_HICOLOR)).arg(size).arg(name));
        EXPECT_EQ(image.size(), QSize(size, size));
        expectDrawn(image.convertToFormat(QImage::Format_ARGB32));
    }
}

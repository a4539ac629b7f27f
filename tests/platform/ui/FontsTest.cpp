#include "platform/ui/Fonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Once made, the fonts change the font database no more: adding a face while a window draws
// text on its render thread frees font engines that thread still uses.
TEST(Fonts, EveryFaceJoinsTheFontDatabaseWhenTheFontsAreMade)
{
    Fonts& fonts = Fonts::shared();
    const QSignalSpy changes(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    for (const char* face : { "Montserrat-Regular", "Montserrat-Medium", "Montserrat-SemiBold", "Montserrat-Bold" })
        QFontInfo(fonts.custom(QString::fromLatin1(face), 15)).weight();
    for (const int weight : { QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold })
        QFontInfo(fonts.system(17, weight)).weight();
    EXPECT_EQ(changes.count(), 0);
}

// Every face the screens name resolves to that Montserrat face, not to a look-alike fallback.
TEST(Fonts, CustomFacesResolveByTheirNames)
{
    const struct {
        const char* name;
        int weight;
    } faces[] = {
        { "Montserrat-Regular", QFont::Normal },
        { "Montserrat-Medium", QFont::Medium },
        { "Montserrat-SemiBold", QFont::DemiBold },
        { "Montserrat-Bold", QFont::Bold },
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.name);
        const QFont font = Fonts::shared().custom(QString::fromLatin1(face.name), 15);
        const QFontInfo resolved(font);
        EXPECT_EQ(resolved.family(), QStringLiteral("Montserrat"));
        EXPECT_EQ(resolved.weight(), face.weight);
        EXPECT_EQ(resolved.style(), QFont::StyleNormal);
        EXPECT_EQ(resolved.pixelSize(), 15);
    }
}

// The system font of the screens (titles, alerts, prompts) is the app's face at the nearest weight
// it ships, never the platform's own face beside the Montserrat rows.
TEST(Fonts, SystemTextIsTheAppFaceAtTheNearestWeight)
{
    const struct {
        int asked;
        int drawn;
    } weights[] = {
        { QFont::Light, QFont::Normal },
        { QFont::Normal, QFont::Normal },
        { QFont::Medium, QFont::Medium },
        { QFont::DemiBold, QFont::DemiBold },
        { QFont::Bold, QFont::Bold },
        { QFont::Black, QFont::Bold },
    };
    for (const auto& weight : weights) {
        SCOPED_TRACE(weight.asked);
        const QFontInfo resolved(Fonts::shared().system(34, weight.asked));
        EXPECT_EQ(resolved.family(), QStringLiteral("Montserrat"));
        EXPECT_EQ(resolved.weight(), weight.drawn);
        EXPECT_EQ(resolved.pixelSize(), 34);
    }
    EXPECT_EQ(QFontInfo(Fonts::shared().footnote()).family(), QStringLiteral("Montserrat"));
}

TEST(Fonts, UnknownFaceFallsBackToTheSystemTextAtTheSize)
{
    const QFontInfo resolved(Fonts::shared().custom(QStringLiteral("Montserrat-Thin"), 12));
    EXPECT_EQ(resolved.family(), QStringLiteral("Montserrat"));
    EXPECT_EQ(resolved.weight(), QFont::Normal);
    EXPECT_EQ(resolved.pixelSize(), 12);
}

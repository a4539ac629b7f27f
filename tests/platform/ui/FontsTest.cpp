#include "platform/ui/Fonts.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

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

TEST(Fonts, UnknownFaceFallsBackToTheSystemFontAtTheSize)
{
    const QFont font = Fonts::shared().custom(QStringLiteral("Montserrat-Thin"), 12);
    EXPECT_EQ(font.family(), QGuiApplication::font().family());
    EXPECT_EQ(font.pixelSize(), 12);
}

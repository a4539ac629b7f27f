#include "ui/LineBalance.h"
#include "platform/ui/Fonts.h"

#include <gtest/gtest.h>

namespace {
QStringList texts(const QList<LineBalance::Line>& lines)
{
    QStringList texts;
    for (const LineBalance::Line& line : lines)
        texts << line.text;
    return texts;
}
} // namespace

// The onboarding's subtitles at the width a phone-sized window gives them: wrapped lines share the
// width, lines that fit stay whole, and nothing is narrowed below its longest word.
TEST(LineBalance, WrappedLinesShareTheWidthAndNoWordIsLeftAlone)
{
    const QFont font = Fonts::shared().custom(QStringLiteral("Montserrat-Regular"), 16);
    const struct {
        const char* text;
        qreal width;
        QStringList balanced;
    } cases[] = {
        { "Tap any song and lose yourself in music.\nYour stage is ready.", 318,
            { "Tap any song and lose", "yourself in music.", "Your stage is ready." } },
        { "Your complete offline music player.", 318, { "Your complete offline music player." } },
        { "Unbreakable", 20, { "Unbreakable" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const qreal balanced = LineBalance::width(text, font, c.width);
        EXPECT_LE(balanced, c.width);
        EXPECT_EQ(texts(LineBalance::lines(text, font, balanced)), c.balanced);
    }
}

#include "ui/LineBalance.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {
struct Wrapped {
    int lines = 0;
    qreal widest = 0;
};

Wrapped wrap(const QString& text, const QFont& font, qreal width)
{
    Wrapped wrapped;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++wrapped.lines;
            wrapped.widest = std::max(wrapped.widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return wrapped;
}
} // namespace

qreal LineBalance::width(const QString& text, const QFont& font, qreal width)
{
    const int lines = wrap(text, font, width).lines;
    const auto fits = [&](qreal candidate) {
        const Wrapped wrapped = wrap(text, font, candidate);
        return wrapped.lines <= lines && wrapped.widest <= candidate;
    };
    // A word wider than the whole width leaves nothing to balance.
    if (width <= 0 || !fits(width))
        return width;
    // Fewer lines never come with less width: halve the range down to a pixel.
    qreal fitting = width;
    qreal tooNarrow = 0;
    while (fitting - tooNarrow > 1) {
        const qreal middle = (fitting + tooNarrow) / 2;
        (fits(middle) ? fitting : tooNarrow) = middle;
    }
    // A pixel to spare, so that the text item's own layout, which rounds on its own, wraps alike.
    return std::min(width, std::ceil(fitting) + 1);
}

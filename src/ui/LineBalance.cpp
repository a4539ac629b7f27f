#include "ui/LineBalance.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

QList<LineBalance::Line> LineBalance::lines(const QString& text, const QFont& font, qreal width)
{
    QList<Line> lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append({ paragraph.mid(line.textStart(), line.textLength()).trimmed(), line.naturalTextWidth() });
        }
        layout.endLayout();
    }
    return lines;
}

qreal LineBalance::width(const QString& text, const QFont& font, qreal width)
{
    const qsizetype count = lines(text, font, width).size();
    const auto fits = [&](qreal candidate) {
        const QList<Line> wrapped = lines(text, font, candidate);
        return wrapped.size() <= count && std::all_of(wrapped.begin(), wrapped.end(), [candidate](const Line& line) {
            return line.width <= candidate;
        });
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

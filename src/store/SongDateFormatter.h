#pragma once

#include "store/LockedCache.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Dates of song files: the long date and the short time of the locale and time zone current when
// the formatter is made. Every rescan formats the same creation dates again, so the texts of the
// most recent ones are kept: one per minute shown, as a text without seconds is the same for every
// moment of its minute (per second or millisecond where the format shows those).
class SongDateFormatter {
public:
    static constexpr qsizetype keptTexts = 2000;

    SongDateFormatter();
    // Any thread.
    [[nodiscard]] QString string(const QDateTime& date) const;

private:
    QLocale locale_;
    QTimeZone zone_;
    QString format_;
    // Milliseconds that share one text: a minute, a second or one, by what the format shows.
    qint64 resolution_;
    mutable LockedCache<qint64, QString> texts_;
};

// The one shared formatter, made on first use.
[[nodiscard]] const SongDateFormatter& songDateFormatter();

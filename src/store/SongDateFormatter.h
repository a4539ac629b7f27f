#pragma once

#include "store/LockedCache.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Dates of song files: the long date and the short time of the locale and time zone current when
// the formatter is made. Every rescan formats the same creation dates again, so the texts of the
// most recent ones are kept.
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
    mutable LockedCache<qint64, QString> texts_;
};

// The one shared formatter, made on first use.
[[nodiscard]] const SongDateFormatter& songDateFormatter();

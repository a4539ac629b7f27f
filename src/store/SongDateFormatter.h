#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates of song files: the long date and the short time of the current locale, in the local
// time zone.
class SongDateFormatter {
public:
    SongDateFormatter();
    [[nodiscard]] QString string(const QDateTime& date) const;

private:
    QLocale locale_;
    QString format_;
};

// The one shared formatter, made on first use. Any thread.
[[nodiscard]] const SongDateFormatter& songDateFormatter();

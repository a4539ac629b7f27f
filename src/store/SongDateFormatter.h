#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Dates of song files: the long date and the short time of the locale and time zone current when
// the formatter is made.
class SongDateFormatter {
public:
    SongDateFormatter();
    [[nodiscard]] QString string(const QDateTime& date) const;

private:
    QLocale locale_;
    QTimeZone zone_;
    QString format_;
};

// The one shared formatter, made on first use. Any thread.
[[nodiscard]] const SongDateFormatter& songDateFormatter();

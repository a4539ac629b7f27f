#include "store/SongDateFormatter.h"

namespace {
// Milliseconds that share one text under a QLocale date-time format: one when it shows fractions
// of a second, a second when it shows seconds, else a minute. Quoted text shows none.
qint64 resolutionOf(const QString& format)
{
    bool quoted = false;
    qint64 resolution = 60'000;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'z')
            return 1;
        else if (!quoted && c == u's')
            resolution = 1000;
    }
    return resolution;
}
} // namespace

SongDateFormatter::SongDateFormatter()
    : zone_(QTimeZone::systemTimeZone())
    , format_(locale_.dateFormat(QLocale::LongFormat) + QLatin1Char(' ') + locale_.timeFormat(QLocale::ShortFormat))
    , resolution_(resolutionOf(format_))
    , texts_(keptTexts)
{ }

QString SongDateFormatter::string(const QDateTime& date) const
{
    const qint64 msecs = date.toMSecsSinceEpoch();
    const qint64 shown = msecs / resolution_ - (msecs % resolution_ < 0 ? 1 : 0);
    return texts_.entry(shown, [&] { return locale_.toString(date.toTimeZone(zone_), format_); });
}

const SongDateFormatter& songDateFormatter()
{
    static const SongDateFormatter formatter;
    return formatter;
}

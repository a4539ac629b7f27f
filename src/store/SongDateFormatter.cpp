#include "store/SongDateFormatter.h"

namespace {
// Whether a QLocale date-time format shows seconds or their fractions; quoted text shows none.
bool showsSeconds(const QString& format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u's' || c == u'z'))
            return true;
    }
    return false;
}
} // namespace

SongDateFormatter::SongDateFormatter()
    : zone_(QTimeZone::systemTimeZone())
    , format_(locale_.dateFormat(QLocale::LongFormat) + QLatin1Char(' ') + locale_.timeFormat(QLocale::ShortFormat))
    , resolution_(showsSeconds(format_) ? 1 : 60'000)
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

#include "store/SongDateFormatter.h"

SongDateFormatter::SongDateFormatter()
    : zone_(QTimeZone::systemTimeZone())
    , format_(locale_.dateFormat(QLocale::LongFormat) + QLatin1Char(' ') + locale_.timeFormat(QLocale::ShortFormat))
    , texts_(keptTexts)
{ }

QString SongDateFormatter::string(const QDateTime& date) const
{
    return texts_.entry(date.toMSecsSinceEpoch(), [&] { return locale_.toString(date.toTimeZone(zone_), format_); });
}

const SongDateFormatter& songDateFormatter()
{
    static const SongDateFormatter formatter;
    return formatter;
}

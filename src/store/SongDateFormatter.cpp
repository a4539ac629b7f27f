#include "store/SongDateFormatter.h"

SongDateFormatter::SongDateFormatter()
    : zone_(QTimeZone::systemTimeZone())
    , format_(locale_.dateFormat(QLocale::LongFormat) + QLatin1Char(' ') + locale_.timeFormat(QLocale::ShortFormat))
    , texts_(keptTexts)
{ }

QString SongDateFormatter::string(const QDateTime& date) const
{
    const qint64 moment = date.toMSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex_);
        if (const QString* text = texts_.object(moment))
            return *text;
    }
    const QString text = locale_.toString(date.toTimeZone(zone_), format_);
    QMutexLocker lock(&mutex_);
    texts_.insert(moment, new QString(text));
    return text;
}

const SongDateFormatter& songDateFormatter()
{
    static const SongDateFormatter formatter;
    return formatter;
}

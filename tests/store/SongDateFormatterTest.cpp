#include "store/SongDateFormatter.h"

#include <gtest/gtest.h>

namespace {
QString formattedDirectly(const QDateTime& date)
{
    const QLocale locale;
    return locale.toString(date.toTimeZone(QTimeZone::systemTimeZone()),
        locale.dateFormat(QLocale::LongFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat));
}

// Kept texts must belong to their own moment, including after the oldest were dropped.
TEST(SongDateFormatter, KeptTextsMatchTheirMoments)
{
    const SongDateFormatter formatter;
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    QList<QDateTime> dates;
    for (qsizetype i = 0; i <= SongDateFormatter::keptTexts; ++i)
        dates.append(first.addSecs(i * 3'600 * 7));
    for (int pass = 0; pass < 2; ++pass) {
        for (const QDateTime& date : dates)
            ASSERT_EQ(formatter.string(date), formattedDirectly(date)) << date.toString(Qt::ISODate).toStdString();
    }
    EXPECT_NE(formatter.string(dates[0]), formatter.string(dates[1]));
}

// Moments of one minute share a text; the next minute, and the one before, have their own.
TEST(SongDateFormatter, MomentsOfOneMinuteShareTheirText)
{
    const SongDateFormatter formatter;
    const QDateTime minute = QDateTime::fromMSecsSinceEpoch(1'700'000'040'000, Qt::UTC);
    for (const qint64 offset : { 0LL, 1LL, 59'999LL, 60'000LL, -1LL, -60'000LL, -1'700'000'040'001LL })
        EXPECT_EQ(formatter.string(minute.addMSecs(offset)), formattedDirectly(minute.addMSecs(offset))) << offset;
}
} // namespace

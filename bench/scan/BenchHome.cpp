/*
 * Gives the benchmarks a home like a returning user's: preferences that skip onboarding and
 * consent, a song store of hard links (copies as fallback) into the generated library, and a
 * median for their figures.
 */
#include "BenchHome.h"

#include "ScanLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

#include <algorithm>

void prepareHome(const QString& home)
{
    QSettings defaults(home + QStringLiteral("/Preferences/defaults.ini"), QSettings::IniFormat);
    defaults.setValue(QStringLiteral("hasSeenOnboarding"), true);
    defaults.setValue(QStringLiteral("FirstTimeOpen"), true);
    defaults.setValue(QStringLiteral("TunevaleConsentAnswered"), true);
    defaults.setValue(QStringLiteral("TunevaleTrackingAuthorizationStatus"), QStringLiteral("denied"));
    defaults.sync();
}

bool fillSongStore(const QString& home, const QString& library, int copies, qsizetype limit)
{
    const QString store = home + QStringLiteral("/Documents/Transfer");
    const QStringList files = walk(library);
    for (int copy = 1; copy <= copies; ++copy) {
        // With one copy the files go straight into Transfer; otherwise copy 2 lands in "Copy 2".
        const QString folder = copies == 1 ? store : store + QStringLiteral("/Copy %1").arg(copy);
        for (const QString& path : files) {
            // Post-decrement: with limit 10 the first ten files go in and the eleventh check
            // returns; a negative limit never stops.
            if (limit >= 0 && limit-- == 0)
                return true;
            const QString target = folder + QLatin1Char('/') + QDir(library).relativeFilePath(path);
            QDir().mkpath(QFileInfo(target).path());
            if (::link(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0
                && !QFile::copy(path, target))
                return false;
        }
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // Four values average the second and third after sorting; three take the second.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

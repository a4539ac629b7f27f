#include "store/FileIdentityKey.h"

#include <QStringBuilder>

QString fileIdentityKey(const QString& path, const std::optional<FileAttributes>& attributes)
{
    const quint64 size = attributes ? attributes->size : 0;
    const double modified = attributes && attributes->modificationDate
        ? static_cast<double>(attributes->modificationDate->toMSecsSinceEpoch()) / 1000.0
        : 0.0;
    return path % QLatin1Char('|') % QString::number(size) % QLatin1Char('|') % QString::number(modified, 'f', 3);
}

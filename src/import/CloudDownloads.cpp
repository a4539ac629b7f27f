/*
 * Small helpers for the cloud folder screens: file extensions, transfer-folder checks, download
 * progress text and name checks.
 */
#include "import/CloudDownloads.h"

#include "store/TransferFolder.h"

#include <QFileInfo>

QString pathExtension(const QString& name)
{
    QString path = name;
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString component = path.mid(path.lastIndexOf(u'/') + 1);
    // Trailing slashes go first, so "a/b.mp3/" gives "mp3"; a name without a dot gives an empty
    // string.
    const qsizetype dot = component.lastIndexOf(u'.');
    return dot < 0 ? QString() : component.mid(dot + 1);
}

bool isAlreadyDownloaded(const QString& name)
{
    const std::optional<QString> folder = FileManager::transferFolderPath();
    return folder && QFileInfo::exists(*folder + u'/' + name);
}

QString downloadProgressText(double fractionCompleted)
{
    // The percentage is truncated, so 0.999 shows "99% Complete".
    return QString::number(qint64(fractionCompleted * 100)) + QStringLiteral("% Complete");
}

bool isDownloadableName(const QString& name)
{
    // Rules out names that would point at the folder itself, its parent or a subfolder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/');
}

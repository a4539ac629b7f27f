/*
 * Helpers the cloud folder screens share: they turn a name from a listing into a file name in the
 * Transfer folder, check it, and format download progress. isDownloadableName runs its checks on
 * the output of cloudFileName, so it judges the exact name a download is saved under.
 */
#include "import/cloud/CloudDownloads.h"

#include "store/SongFileName.h"
#include "store/TransferFolder.h"

#include <QFileInfo>

QString pathExtension(const QString& name)
{
    QString path = name;
    while (path.endsWith(u'/'))
        path.chop(1);
    // When there is no slash, lastIndexOf gives -1 and the whole path is the component. For
    // example, "music/live.set.mp3/" becomes "live.set.mp3" and then "mp3", while "a.b/c" gives an
    // empty extension.
    const QString component = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = component.lastIndexOf(u'.');
    return dot < 0 ? QString() : component.mid(dot + 1);
}

bool isAlreadyDownloaded(const QString& name)
{
    const std::optional<QString> folder = FileManager::transferFolderPath();
    return folder && QFileInfo::exists(*folder + u'/' + name);
}

namespace {
QString percentCompleteText(qint64 percent)
{
    return QString::number(percent) + QStringLiteral("% Complete");
}
} // namespace

QString downloadProgressText(double fractionCompleted)
{
    // The value is truncated, not rounded: 0.999 becomes 99.9, which shows as "99% Complete".
    return percentCompleteText(qint64(fractionCompleted * 100));
}

QString downloadProgressText(qint64 written, qint64 expected)
{
    return percentCompleteText(qint64(float(written) / float(expected) * 100.0f));
}

QString cloudFileName(const QString& name)
{
    QString fileName = name;
    fileName.replace(u'/', u'_');
    return fileName.normalized(QString::NormalizationForm_C);
}

bool isDownloadableName(const QString& name)
{
    const QString fileName = cloudFileName(name);
    return !fileName.isEmpty() && !songFileNameFault(fileName);
}

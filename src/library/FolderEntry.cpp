#include "library/FolderEntry.h"

#include "library/LibraryScan.h"

#include <QFileInfo>
#include <QStringList>

QString FolderEntry::folderSubtitle() const
{
    QStringList parts;
    if (songCount >= 1)
        parts << QString::number(songCount) + (songCount == 1 ? " song" : " songs");
    if (subfolderCount > 0)
        parts << QString::number(subfolderCount) + (subfolderCount == 1 ? " folder" : " folders");
    return parts.isEmpty() ? QStringLiteral("Empty") : parts.join(QStringLiteral(" \u00B7 "));
}

FolderEntry FolderEntry::scanned(const QString& path)
{
    return { path, QFileInfo(path).fileName(), path, audioFileCount(path), subfolderURLs(path).size() };
}

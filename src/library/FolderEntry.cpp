/*
 * Builds folder rows from the disk-scan helpers and formats their subtitle. subfoldersOf scans
 * each visible sub-folder once, in the browser's order. variants wraps the rows as QVariants for
 * QML.
 */
#include "library/FolderEntry.h"

#include "library/LibraryScan.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

QString FolderEntry::folderSubtitle() const
{
    QStringList parts;
    // For example, songCount 2 and subfolderCount 1 give "2 songs · 1 folder". Zero songs and 3
    // folders give "3 folders". Both zero give "Empty".
    if (songCount >= 1)
        parts << QString::number(songCount) + (songCount == 1 ? " song" : " songs");
    if (subfolderCount > 0)
        parts << QString::number(subfolderCount) + (subfolderCount == 1 ? " folder" : " folders");
    return parts.isEmpty() ? QStringLiteral("Empty") : parts.join(QStringLiteral(" \u00B7 "));
}

FolderEntry FolderEntry::scanned(const QString& path)
{
    // One read of the folder serves both counts.
    const QList<QFileInfo> entries = directoryContents(path);
    // The path is used as both the id and the path, and the name is the last path component. Both
    // counts come from the same listing, so they describe one moment.
    return { path, QFileInfo(path).fileName(), path, std::count_if(entries.begin(), entries.end(), isAudioFileEntry),
        std::count_if(entries.begin(), entries.end(), isVisibleFolderEntry) };
}

QList<FolderEntry> FolderEntry::subfoldersOf(const QString& folder)
{
    QList<FolderEntry> entries;
    for (const QString& path : subfolderURLs(folder))
        entries.append(scanned(path));
    return entries;
}

QVariantList FolderEntry::variants(const QList<FolderEntry>& entries)
{
    QVariantList list;
    for (const FolderEntry& entry : entries)
        list.append(QVariant::fromValue(entry));
    return list;
}

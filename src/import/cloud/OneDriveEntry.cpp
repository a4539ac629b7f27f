/*
 * Turns Graph items into listing entries. Folders are always kept; a file is kept only when it
 * looks like audio and carries a valid download address. The result lists folders before files,
 * each group sorted by name.
 */
#include "import/cloud/OneDriveEntry.h"

#include "import/cloud/CloudDownloads.h"

#include <QCollator>

#include <algorithm>

namespace {
bool isAudio(const DriveItem& item)
{
    // A MIME type under audio/ decides on its own; otherwise the name's extension is lowercased
    // before the lookup, so "Song.MP3" is checked as "mp3".
    if (item.file && item.file->mimeType && item.file->mimeType->startsWith(QLatin1String("audio/")))
        return true;
    return audioFileExtensions.contains(pathExtension(item.name).toLower());
}

// The item's entry: a folder, an audio file with a download address, or none.
std::optional<OneDriveEntry> oneDriveEntry(const DriveItem& item)
{
    if (item.folder)
        return OneDriveEntry { item.id, item.name, true, std::nullopt, item.folder->childCount };
    if (!isAudio(item) || !item.downloadURL)
        return std::nullopt;
    // Strict parsing rejects an address with invalid characters; an empty address is rejected
    // separately.
    const QUrl url = QUrl::fromEncoded(item.downloadURL->toUtf8(), QUrl::StrictMode);
    if (item.downloadURL->isEmpty() || !url.isValid())
        return std::nullopt;
    return OneDriveEntry { item.id, item.name, false, url, std::nullopt, item.size };
}

void sortByName(QList<OneDriveEntry>& entries)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps Graph's order for names the case-insensitive collator treats as equal,
    // such as "Demo" and "demo".
    std::stable_sort(entries.begin(), entries.end(),
        [&collator](const OneDriveEntry& a, const OneDriveEntry& b) { return collator.compare(a.name, b.name) < 0; });
}
} // namespace

QList<OneDriveEntry> oneDriveEntries(const QList<DriveItem>& items)
{
    QList<OneDriveEntry> folders;
    QList<OneDriveEntry> files;
    for (const DriveItem& item : items) {
        if (const std::optional<OneDriveEntry> entry = oneDriveEntry(item))
            (entry->isFolder ? folders : files).append(*entry);
    }
    sortByName(folders);
    sortByName(files);
    return folders + files;
}

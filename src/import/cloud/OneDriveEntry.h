#pragma once

#include "platform/cloud/DriveItem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One listed OneDrive item: a folder or an audio file.
struct OneDriveEntry {
    QString id;
    QString name;
    bool isFolder = false;
    std::optional<QUrl> downloadURL;
    std::optional<int> childCount;
    // A file's size in bytes, when Graph gives it.
    std::optional<qint64> size;
    bool operator==(const OneDriveEntry&) const = default;
};

// What a folder's screen lists of its items: the folders, then the audio files with a download
// address, each sorted by name, case-insensitively in the current locale, keeping the order of
// equal names.
[[nodiscard]] QList<OneDriveEntry> oneDriveEntries(const QList<DriveItem>& items);

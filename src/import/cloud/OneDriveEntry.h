#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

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

// One child as Graph lists it.
struct DriveItem {
    struct FolderFacet {
        std::optional<int> childCount;
    };
    struct FileFacet {
        std::optional<QString> mimeType;
    };
    QString id;
    QString name;
    std::optional<FolderFacet> folder;
    std::optional<FileFacet> file;
    std::optional<QString> downloadURL;
    std::optional<qint64> size;
};

// One page of a children listing.
struct DriveChildrenPage {
    QList<DriveItem> value;
    std::optional<QString> nextLink;
};

// Decodes a page strictly: a missing "value", "id" or "name", or a named key of the wrong type,
// fails the whole page with the text of the failure; a null optional key counts as absent.
[[nodiscard]] std::variant<DriveChildrenPage, QString> decodeDriveChildrenPage(const QByteArray& body);
// The page's entry for an item: a folder, an audio file with a download address, or none.
[[nodiscard]] std::optional<OneDriveEntry> oneDriveEntry(const DriveItem& item);
// Sorts by name, case-insensitively in the current locale, keeping the order of equal names.
void sortByName(QList<OneDriveEntry>& entries);
// The text shown for an HTTP failure of the listing.
[[nodiscard]] QString oneDriveErrorText(int status);

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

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
// What a listing answered 401 or 403 shows.
inline const QString oneDriveAccessDeniedText
    = QStringLiteral("OneDrive access was denied. Please log out and sign in again.");
// The text shown for an HTTP failure of the listing.
[[nodiscard]] QString oneDriveErrorText(int status);

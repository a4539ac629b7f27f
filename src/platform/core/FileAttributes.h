#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The attributes of the item at a path, as the file system keeps them for the item itself (a
// symbolic link is not followed). One statx call.
struct FileAttributes {
    enum class Type { Regular, Directory, SymbolicLink, Other };

    Type type = Type::Other;
    quint64 size = 0;
    std::optional<QDateTime> modificationDate;
    // Only where the file system records it.
    std::optional<QDateTime> creationDate;

    // None when the item cannot be read (missing, no permission).
    [[nodiscard]] static std::optional<FileAttributes> ofItem(const QString& path);
};

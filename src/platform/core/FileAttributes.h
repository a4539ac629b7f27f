#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The attributes of the item at a path, as the file system keeps them for the item itself (a
// symbolic link is not followed). One statx call.
struct FileAttributes {
    enum class Type { Regular, Directory, SymbolicLink, Other };

    Type type = Type::Other;
    // Which file this is: the same device and inode name the same file under any of its paths.
    quint64 device = 0;
    quint64 inode = 0;
    quint64 size = 0;
    std::optional<QDateTime> modificationDate;
    // The same moment to the nanosecond, 0 without a modification date: two writes within one
    // millisecond still differ here.
    qint64 modificationNanoseconds = 0;
    // Only where the file system records it.
    std::optional<QDateTime> creationDate;

    // None when the item cannot be read (missing, no permission).
    [[nodiscard]] static std::optional<FileAttributes> ofItem(const QString& path);
    // The same for the item named `name` in the folder open as `folder`: only the last name is
    // looked up, not the whole path.
    [[nodiscard]] static std::optional<FileAttributes> ofItemIn(int folder, const char* name);
};

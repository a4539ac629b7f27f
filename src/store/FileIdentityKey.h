#pragma once

#include "platform/core/FileAttributes.h"

#include <QString>

#include <optional>

// What the caches know a file's content by: the file itself (device and inode) as it was last
// written (size and modification time). Writing a file again, or putting another file in its
// place, gives a new identity.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    quint64 size = 0;
    qint64 modificationNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;

    // None when the file's attributes could not be read: there is no file to know.
    [[nodiscard]] static std::optional<FileIdentity> of(const std::optional<FileAttributes>& attributes);
};

// "<path>|<device>|<inode>|<size>|<modification time in nanoseconds>", the key of a file as it is
// now; without attributes every number reads 0.
[[nodiscard]] QString fileIdentityKey(const QString& path, const std::optional<FileAttributes>& attributes);

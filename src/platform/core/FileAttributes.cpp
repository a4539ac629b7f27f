/*
 * Reads an item's attributes with one statx call that does not follow a final symbolic link. It
 * converts the type, device, inode, size, and modification and birth times into a FileAttributes
 * value.
 */
#include "platform/core/FileAttributes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
QDateTime dateOf(const struct statx_timestamp& time)
{
    // Sub-millisecond time is truncated: tv_sec 5 with tv_nsec 1'999'999 gives 5001 ms.
    return QDateTime::fromMSecsSinceEpoch(time.tv_sec * 1000 + time.tv_nsec / 1'000'000, Qt::UTC);
}

FileAttributes::Type typeOf(unsigned mode)
{
    if (S_ISREG(mode))
        return FileAttributes::Type::Regular;
    if (S_ISDIR(mode))
        return FileAttributes::Type::Directory;
    if (S_ISLNK(mode))
        return FileAttributes::Type::SymbolicLink;
    return FileAttributes::Type::Other;
}
} // namespace

std::optional<FileAttributes> FileAttributes::ofItem(const QString& path)
{
    // An empty path is refused before it reaches statx.
    if (path.isEmpty())
        return std::nullopt;
    return ofItemIn(AT_FDCWD, QFile::encodeName(path).constData());
}

std::optional<FileAttributes> FileAttributes::ofItemIn(int folder, const char* name)
{
    struct statx status = {};
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
            STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME, &status)
        != 0)
        return std::nullopt;
    FileAttributes attributes;
    attributes.type = typeOf(status.stx_mode);
    attributes.device = makedev(status.stx_dev_major, status.stx_dev_minor);
    attributes.inode = status.stx_ino;
    attributes.size = status.stx_size;
    // statx clears a field's bit in stx_mask when it cannot supply that field. So each date is set
    // only when its bit came back, and otherwise the optional stays empty.
    if (status.stx_mask & STATX_MTIME) {
        attributes.modificationDate = dateOf(status.stx_mtime);
        // For example, tv_sec 2 with tv_nsec 5 gives 2'000'000'005.
        attributes.modificationNanoseconds = status.stx_mtime.tv_sec * 1'000'000'000 + status.stx_mtime.tv_nsec;
    }
    if (status.stx_mask & STATX_BTIME)
        attributes.creationDate = dateOf(status.stx_btime);
    return attributes;
}

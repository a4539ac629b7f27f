#include "platform/core/StagedFile.h"

#include "platform/core/StagingFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {
// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    explicit Descriptor(int descriptor)
        : fd(descriptor)
    { }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // A failed close can mean lost writes, so the writer checks it.
    bool close() { return ::close(std::exchange(fd, -1)) == 0; }
};

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

StagedWrite copyByReading(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return StagedWrite::SourceUnreadable;
        if (got == 0)
            return StagedWrite::Written;
        if (!writeAll(to, buffer, got))
            return stagedWriteFailure(errno);
    }
}

// The kernel copies without passing the bytes through the process where the file systems allow
// it; elsewhere the bytes are read and written in chunks.
StagedWrite copyDescriptor(int from, int to)
{
    for (bool first = true;; first = false) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied == 0)
            return StagedWrite::Written;
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && first && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            return copyByReading(from, to);
        if (copied < 0)
            return stagedWriteFailure(errno);
    }
}
} // namespace

StagedWrite stagedWriteFailure(int error)
{
    switch (error) {
    case EEXIST:
        return StagedWrite::DestinationTaken;
    case ENOSPC:
    case EDQUOT:
        return StagedWrite::NoSpace;
    default:
        return StagedWrite::Failed;
    }
}

std::optional<QString> createStagingFile(const QString& destination)
{
    const auto staging = openStagingFile(QFile::encodeName(QFileInfo(destination).path()), stagingPrefix);
    if (!staging)
        return std::nullopt;
    ::close(staging->fd);
    return QFile::decodeName(staging->path);
}

void discardStagingFile(const QString& staging)
{
    const QByteArray path = QFile::encodeName(staging);
    ::unlink(path.constData());
    releaseStagingFile(path);
}

StagedWrite moveIntoPlace(const QString& staging, const QString& destination, bool replace)
{
    const QByteArray from = QFile::encodeName(staging);
    const QByteArray to = QFile::encodeName(destination);
    if (replace && std::rename(from.constData(), to.constData()) == 0) {
        releaseStagingFile(from);
        return StagedWrite::Written;
    }
    // Without replacing, the link fails when the destination exists, however recently it appeared.
    const bool linked = !replace && ::link(from.constData(), to.constData()) == 0;
    const int error = errno;
    discardStagingFile(staging);
    return linked ? StagedWrite::Written : stagedWriteFailure(error);
}

StagedWrite copyFileContents(const QString& source, const QString& target)
{
    // Not blocking: opening a pipe or a device that nothing feeds would wait for ever; anything
    // other than a regular file is refused below, and reads of a regular file ignore the flag.
    const Descriptor from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (from.fd < 0 || ::fstat(from.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return StagedWrite::SourceUnreadable;
    Descriptor to(::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (to.fd < 0)
        return stagedWriteFailure(errno);
    const StagedWrite copied = copyDescriptor(from.fd, to.fd);
    if (copied != StagedWrite::Written)
        return copied;
    return to.close() ? StagedWrite::Written : stagedWriteFailure(errno);
}

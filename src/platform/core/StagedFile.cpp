#include "platform/core/StagedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

bool copyByReading(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

// The kernel copies without passing the bytes through the process where the file systems allow
// it; elsewhere the bytes are read and written in chunks.
bool copyDescriptor(int from, int to)
{
    for (bool first = true;; first = false) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            return first && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
                && copyByReading(from, to);
    }
}
} // namespace

std::optional<QString> createStagingFile(const QString& destination)
{
    const QString folder = QFileInfo(destination).path();
    for (;;) {
        const QString path = folder + u"/.staging-"_qs + QString::number(QRandomGenerator::global()->generate64(), 16);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
}

bool moveIntoPlace(const QString& staging, const QString& destination, bool replace)
{
    const QByteArray from = QFile::encodeName(staging);
    const QByteArray to = QFile::encodeName(destination);
    if (replace && std::rename(from.constData(), to.constData()) == 0)
        return true;
    // Without replacing, the link fails when the destination exists, however recently it appeared.
    const bool linked = !replace && ::link(from.constData(), to.constData()) == 0;
    ::unlink(from.constData());
    return linked;
}

bool copyFileContents(const QString& source, const QString& target)
{
    const Descriptor from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    Descriptor to(::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    struct stat status;
    if (from.fd < 0 || to.fd < 0 || ::fstat(from.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return copyDescriptor(from.fd, to.fd) && to.close();
}

#include "platform/core/StagingFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* prefixes[] = { stagingPrefix, uploadPrefix };

// Every live staging file holds an exclusive flock, taken on its own open file description, from
// its making until its release; the kernel drops it when the writer's process ends, a kill included.
// A removal that gets the lock itself therefore holds a file no writer of any process holds. The
// live files of this process are also listed by name, with the descriptor that keeps each lock: a
// name joins before its file is made, so that a removal in this process never takes a file being
// made, nor one on a file system whose locks do not exclude the process that holds them.
struct LiveFiles {
    std::mutex mutex;
    QHash<QByteArray, int> lockOf;
};

LiveFiles& live()
{
    static LiveFiles files;
    return files;
}

QByteArray fileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `fd`, open on the file just made at `path`, lost that file before it locked it: a
// removal in another process may have locked it since its making, or removed it. A file system
// without these locks loses nothing, and leaves its staging files to this process's own list.
bool lostNewFile(int fd, const QByteArray& path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) != 0 || ::lstat(path.constData(), &named) != 0 || !sameFile(opened, named);
}

// A prefix followed by the lower-case hexadecimal digits of a 64-bit number, as writers name them.
bool isStagingName(QByteArrayView name)
{
    for (const char* prefix : prefixes) {
        if (!name.startsWith(prefix))
            continue;
        const QByteArrayView number = name.sliced(qstrlen(prefix));
        return !number.isEmpty() && number.size() <= 16 && std::all_of(number.begin(), number.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
    }
    return false;
}

// Removes the regular file at `path` when no writer holds it, holding its lock while it does.
void removeUnheld(const QByteArray& path)
{
    std::lock_guard lock(live().mutex);
    if (live().lockOf.contains(fileNameOf(path)))
        return;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named))
        ::unlink(path.constData());
    ::close(fd);
}

void removeAbandonedIn(const QString& folder)
{
    const QStringList filters = { QString::fromLatin1(stagingPrefix) + u'*', QString::fromLatin1(uploadPrefix) + u'*' };
    for (const QString& name : QDir(folder).entryList(filters, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QByteArray fileName = QFile::encodeName(name);
        if (isStagingName(fileName))
            removeUnheld(QFile::encodeName(folder) + '/' + fileName);
    }
}
} // namespace

std::optional<OpenStagingFile> openStagingFile(const QByteArray& folder, const char* prefix)
{
    for (;;) {
        const QByteArray name = prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        {
            std::lock_guard lock(live().mutex);
            if (live().lockOf.contains(name))
                continue;
            live().lockOf.insert(name, -1);
        }
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            releaseStagingFile(path);
            if (error == EEXIST)
                continue;
            errno = error;
            return std::nullopt;
        }
        if (lostNewFile(fd, path)) {
            ::close(fd);
            releaseStagingFile(path);
            continue;
        }
        // The lock lives on a descriptor of its own, so that the writer may close its own early.
        const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lockFd < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.constData());
            releaseStagingFile(path);
            errno = error;
            return std::nullopt;
        }
        std::lock_guard lock(live().mutex);
        live().lockOf[name] = lockFd;
        return OpenStagingFile { fd, path };
    }
}

void releaseStagingFile(const QByteArray& path)
{
    std::lock_guard lock(live().mutex);
    const int lockFd = live().lockOf.take(fileNameOf(path));
    if (lockFd >= 0)
        ::close(lockFd);
}

void removeAbandonedStagingFiles(const QString& folder)
{
    removeAbandonedIn(folder);
    const auto subfolders = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : subfolders)
        removeAbandonedIn(folder + u'/' + name);
}

#include "platform/core/StagingFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* prefixes[] = { stagingPrefix, uploadPrefix };

// The names of the live staging files; a random name tells its file from those left in any folder.
// A name joins before its file is made and leaves after its file is gone, and a removal looks it
// up and removes under the same lock, so that a file being made or written is never taken for an
// abandoned one.
struct LiveNames {
    std::mutex mutex;
    QSet<QByteArray> names;
};

LiveNames& live()
{
    static LiveNames names;
    return names;
}

QByteArray fileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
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

void removeAbandonedIn(const QString& folder)
{
    const QStringList filters = { QString::fromLatin1(stagingPrefix) + u'*', QString::fromLatin1(uploadPrefix) + u'*' };
    for (const QString& name : QDir(folder).entryList(filters, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QByteArray fileName = QFile::encodeName(name);
        if (!isStagingName(fileName))
            continue;
        const QByteArray path = QFile::encodeName(folder) + '/' + fileName;
        std::lock_guard lock(live().mutex);
        struct stat status;
        if (!live().names.contains(fileName) && ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
}
} // namespace

std::optional<OpenStagingFile> openStagingFile(const QByteArray& folder, const char* prefix)
{
    for (;;) {
        const QByteArray name = prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        {
            std::lock_guard lock(live().mutex);
            if (live().names.contains(name))
                continue;
            live().names.insert(name);
        }
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return OpenStagingFile { fd, path };
        const int error = errno;
        releaseStagingFile(path);
        if (error != EEXIST) {
            errno = error;
            return std::nullopt;
        }
    }
}

void releaseStagingFile(const QByteArray& path)
{
    std::lock_guard lock(live().mutex);
    live().names.remove(fileNameOf(path));
}

void removeAbandonedStagingFiles(const QString& folder)
{
    removeAbandonedIn(folder);
    const auto subfolders = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : subfolders)
        removeAbandonedIn(folder + u'/' + name);
}

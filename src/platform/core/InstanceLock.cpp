/*
 * Holds an exclusive, non-blocking flock on a file in the app root. Once taken, the descriptor is
 * kept, and the destructor closes it, which releases the lock.
 */
#include "platform/core/InstanceLock.h"

#include "platform/core/AppContainer.h"
#include "platform/core/Console.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(QString path)
    : path_(std::move(path))
{ }

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString InstanceLock::defaultPath()
{
    return AppContainer::rootPath() + QStringLiteral("/.running.lock");
}

bool InstanceLock::tryLock()
{
    // A second call while the lock is held succeeds without reopening the file.
    if (fd_ >= 0)
        return true;
    // O_NOFOLLOW refuses a symbolic link at the lock path, and 0600 makes a newly created file
    // owner-only.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return true;
    }
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    // Only EWOULDBLOCK, meaning another process holds the lock, returns false. An open failure or
    // any other flock error is printed and treated as success.
    if (error == EWOULDBLOCK)
        return false;
    // A home where no lock can be had keeps no second app out; the launch goes on as before.
    Console::print(QStringLiteral("The app's lock %1 could not be taken: %2")
                       .arg(path_, QString::fromLocal8Bit(std::strerror(error))));
    return true;
}

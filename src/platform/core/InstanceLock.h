#pragma once

#include <QString>

// The lock that keeps one app per home: a flock on a file in the app container, held from the
// moment a launch takes it until its process ends. The kernel drops it with the process, a kill
// included, so nothing a dead app left behind keeps the next launch from taking it.
class InstanceLock {
public:
    explicit InstanceLock(QString path = defaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    [[nodiscard]] static QString defaultPath();

    // Takes the lock unless another process holds it; false only then. Where the file system allows
    // no lock at all, that is printed and the launch goes on.
    bool tryLock();

private:
    QString path_;
    int fd_ = -1;
};

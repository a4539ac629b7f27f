/*
 * Keeps the database path behind a mutex, and every connection is opened from the path set at that
 * moment. KeptAppDatabaseConnection opens one on first get and reuses it afterwards.
 */
#include "store/AppDatabase.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
// Connections are made on background threads too.
QMutex pathMutex;
std::optional<QString> appDatabasePath;
} // namespace

void setAppDatabasePath(std::optional<QString> path)
{
    const QMutexLocker locker(&pathMutex);
    appDatabasePath = std::move(path);
}

Database newAppDatabaseConnection()
{
    const QMutexLocker locker(&pathMutex);
    return Database(appDatabasePath);
}

Database& KeptAppDatabaseConnection::get()
{
    if (!database_)
        database_.emplace(newAppDatabaseConnection());
    return *database_;
}

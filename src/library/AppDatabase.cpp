/*
 * Makes connections on the app's database path: a new one for each call, or one created on first
 * use and then reused.
 */
#include "library/AppDatabase.h"

#include "app/AppDelegate.h"

Database newAppDatabaseConnection()
{
    // With no shared app delegate, the connection is given no path.
    return Database(sharedAppDelegate ? sharedAppDelegate->globalDbPath : std::nullopt);
}

Database& KeptAppDatabaseConnection::get()
{
    if (!database_)
        database_.emplace(newAppDatabaseConnection());
    return *database_;
}

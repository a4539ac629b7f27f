/*
 * Gives each test a freshly installed database and makes its own playback state the shared one,
 * undoing both when it goes.
 */
#include "support/LibraryHome.h"

#include "platform/core/AppContainer.h"
#include "store/AppDatabase.h"
#include "store/DatabaseInstall.h"

LibraryHome::LibraryHome()
{
    installDatabase();
    PlayerEnvironment::setShared(&player_);
}

LibraryHome::~LibraryHome()
{
    // A shared state set by someone else since the constructor ran is left in place.
    if (&PlayerEnvironment::shared() == &player_)
        PlayerEnvironment::setShared(nullptr);
    setAppDatabasePath(std::nullopt);
}

void LibraryHome::installDatabase()
{
    globalDbPath_ = installDatabaseFile(AppContainer::documentsPath());
    setAppDatabasePath(globalDbPath_);
}

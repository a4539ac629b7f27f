#pragma once

#include "playback/PlaybackEngine.h"
#include "playback/PlayerEnvironment.h"

#include <QString>

#include <optional>

// The app's home as the launch leaves it for the screens: the database installed in it and a
// playback state that the screens share. Main thread only.
class LibraryHome {
public:
    LibraryHome();
    // Puts the playback state without the app back and forgets the database.
    ~LibraryHome();

    // Installs the database again, over a damaged or changed one.
    void installDatabase();
    [[nodiscard]] const std::optional<QString>& globalDbPath() const { return globalDbPath_; }
    [[nodiscard]] PlayerEnvironment& player() { return player_; }

private:
    std::optional<QString> globalDbPath_;
    PlaybackEngine engine_;
    PlayerEnvironment player_ { engine_ };
};

#pragma once

#include "store/Database.h"
#include "store/PlaylistsModel.h"

#include <QList>

// Every playlist with its song count, in the database's order, on an open connection. A failed
// query is printed and gives no playlists.
[[nodiscard]] QList<PlaylistsModel> playlistsWithSongCounts(Database& database);

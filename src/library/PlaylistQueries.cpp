/*
 * Reads each playlist with its song count from one query into PlaylistsModel values. If the query
 * fails, it prints the error and returns an empty list.
 */
#include "library/PlaylistQueries.h"

#include "platform/core/Console.h"
#include "store/Statements.h"

QList<PlaylistsModel> playlistsWithSongCounts(Database& database)
{
    QList<PlaylistsModel> playlists;
    auto rows = database.executeQuery(Statements::selectPlaylistsWithSongCount);
    if (!rows) {
        Console::print(database.lastErrorMessage());
        return playlists;
    }
    while (rows->next()) {
        // A missing name becomes an empty string and a missing count becomes "0".
        playlists.append(PlaylistsModel(static_cast<qint32>(rows->longForColumn("id")),
            rows->stringForColumn("name").value_or(QString()),
            rows->stringForColumn("songcount").value_or(QStringLiteral("0"))));
    }
    return playlists;
}

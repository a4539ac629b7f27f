/*
 * Turns a stored table's song names into song records: storedSongNames runs a query and collects
 * its "name" column, and songsForStoredNames looks each name up among the song files and builds a
 * record for each one found.
 */
#include "library/StoredSongNames.h"

#include "library/SongActions.h"

QStringList storedSongNames(Database& database, const char* query, const std::vector<SqlValue>& values)
{
    QStringList names;
    // The connection is opened and closed around each query, including a query that fails.
    database.open();
    if (auto rows = database.executeQuery(query, values)) {
        while (rows->next()) {
            if (const auto name = rows->stringForColumn("name"))
                names.append(*name);
        }
    }
    database.close();
    return names;
}

QList<songInfoModel> songsForStoredNames(const QStringList& names)
{
    QList<songInfoModel> songs;
    for (const QString& name : names) {
        // Names whose file is not found are skipped, so the result can be shorter than names.
        if (const auto path = locateSongFile(name))
            songs.append(songInfoModel::init(*path));
    }
    return songs;
}

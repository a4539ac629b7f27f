/*
 * Stores a playlist row and hashes it by id alone, to match equality.
 */
#include "store/PlaylistsModel.h"

PlaylistsModel::PlaylistsModel(
    std::optional<qint64> rowId, std::optional<QString> rowName, std::optional<QString> songCount)
    : id(rowId)
    , name(std::move(rowName))
    , count(std::move(songCount))
{ }

size_t qHash(const PlaylistsModel& playlist, size_t seed)
{
    // Rows without an id all hash alike, because they all compare equal.
    return playlist.id ? qHashMulti(seed, true, *playlist.id) : qHash(false, seed);
}

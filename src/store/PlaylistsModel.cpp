#include "store/PlaylistsModel.h"

PlaylistsModel::PlaylistsModel(std::optional<qint64> id, std::optional<QString> name, std::optional<QString> count)
    : id(id)
    , name(std::move(name))
    , count(std::move(count))
{ }

size_t qHash(const PlaylistsModel& playlist, size_t seed)
{
    return playlist.id ? qHashMulti(seed, true, *playlist.id) : qHash(false, seed);
}

#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// One row of table Playlists: its id, its name and the number of its songs as the playlists
// query counts them. Two records of the same row are equal: equality and hash go by `id` alone.
class PlaylistsModel {
public:
    PlaylistsModel(std::optional<qint64> id, std::optional<QString> name, std::optional<QString> count);

    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> count;

    [[nodiscard]] bool operator==(const PlaylistsModel& other) const { return id == other.id; }
};

[[nodiscard]] size_t qHash(const PlaylistsModel& playlist, size_t seed = 0);

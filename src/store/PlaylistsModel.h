#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <optional>

// One row of table Playlists: its id, its name and the number of its songs as the playlists
// query counts them. Two records of the same row are equal: equality and hash go by `id` alone.
// Screens read its texts from QML, absent values as the empty text and the count as "0".
class PlaylistsModel {
    Q_GADGET
    Q_PROPERTY(QString name READ nameText CONSTANT)
    Q_PROPERTY(QString count READ countText CONSTANT)
public:
    PlaylistsModel(std::optional<qint64> rowId, std::optional<QString> rowName, std::optional<QString> songCount);

    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> count;

    [[nodiscard]] bool operator==(const PlaylistsModel& other) const { return id == other.id; }

private:
    [[nodiscard]] QString nameText() const { return name.value_or(QString()); }
    [[nodiscard]] QString countText() const { return count.value_or(QStringLiteral("0")); }
};

[[nodiscard]] size_t qHash(const PlaylistsModel& playlist, size_t seed = 0);

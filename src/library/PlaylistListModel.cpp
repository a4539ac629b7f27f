/*
 * Holds playlist values for a QML list and replaces them all at once with a model reset. Each row
 * exposes its value and its name by role. countChanged fires only when the size differs.
 */
#include "library/PlaylistListModel.h"

void PlaylistListModel::setPlaylists(const QList<PlaylistsModel>& playlists)
{
    const int before = count();
    beginResetModel();
    playlists_ = playlists;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

QVariant PlaylistListModel::playlistAt(int row) const
{
    // Any row outside 0 to count-1, including -1, gives an invalid QVariant.
    return row >= 0 && row < count() ? QVariant::fromValue(playlists_.at(row)) : QVariant();
}

int PlaylistListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PlaylistListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case PlaylistRole:
        return QVariant::fromValue(playlists_.at(index.row()));
    case NameRole:
        // A playlist with no name shows as an empty string.
        return playlists_.at(index.row()).name.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistListModel::roleNames() const
{
    return { { PlaylistRole, "playlist" }, { NameRole, "name" } };
}

#pragma once

#include "store/PlaylistsModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// Playlists as a list shows them. Each row hands its PlaylistsModel value on as `playlist`. A new
// list always resets the rows: records of one playlist are equal whatever their names and counts,
// so a list of values would not show a rename or a new count.
class PlaylistListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { PlaylistRole = Qt::UserRole + 1, NameRole };

    using QAbstractListModel::QAbstractListModel;

    void setPlaylists(const QList<PlaylistsModel>& playlists);
    [[nodiscard]] int count() const { return static_cast<int>(playlists_.size()); }
    // The value of the row at `row`; undefined outside the list.
    [[nodiscard]] Q_INVOKABLE QVariant playlistAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<PlaylistsModel> playlists_;
};

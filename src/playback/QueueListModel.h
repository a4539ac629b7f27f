#pragma once

#include "playback/SongQueue.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class PlayerEnvironment;

// The queue as the player screen lists it, a row a song: views make only the rows they show, and a
// row's texts are made when it asks for them, so a queue of any length costs the same to show.
// Follows the shared playback state's queue.
class QueueListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role { SongTitleRole = Qt::UserRole + 1, SongLinkRole, SongSizeRole, SongLengthRole };

    explicit QueueListModel(QObject* parent = nullptr);
    QueueListModel(PlayerEnvironment& environment, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void follow();

    PlayerEnvironment& environment_;
    SongQueue songs_;
};

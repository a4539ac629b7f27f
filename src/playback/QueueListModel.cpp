/*
 * Presents the environment's queue as a list model. It keeps its own SongQueue handle over the
 * shared lists and, on each queueChanged, resets the model and takes the new handle. Each role
 * reads one field from the song at the row, with absent texts given as empty strings.
 */
#include "playback/QueueListModel.h"

#include "playback/PlayerEnvironment.h"

QueueListModel::QueueListModel(QObject* parent)
    : QueueListModel(PlayerEnvironment::shared(), parent)
{ }

QueueListModel::QueueListModel(PlayerEnvironment& environment, QObject* parent)
    : QAbstractListModel(parent)
    , environment_(environment)
    , songs_(environment.queue())
{
    connect(&environment_, &PlayerEnvironment::queueChanged, this, &QueueListModel::follow);
}

void QueueListModel::follow()
{
    // A full reset, since a new queue may differ in every row and its length.
    beginResetModel();
    // Shares the engine's list: no song is copied.
    songs_ = environment_.queue();
    endResetModel();
}

int QueueListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(songs_.size());
}

QVariant QueueListModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes from other models and rows out of range before `at` is called.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const songInfoModel& song = songs_.at(index.row());
    switch (role) {
    case SongTitleRole:
        return song.songTitle.value_or(QString());
    case SongLinkRole:
        return song.songLink.value_or(QString());
    case SongSizeRole:
        return song.songSize();
    case SongLengthRole:
        return song.songLength.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueListModel::roleNames() const
{
    return { { SongTitleRole, "songTitle" }, { SongLinkRole, "songLink" }, { SongSizeRole, "songSize" },
        { SongLengthRole, "songLength" } };
}

#include "library/SongListModel.h"

#include "playback/PlayerEnvironment.h"

#include <algorithm>

SongListModel::SongListModel(QObject* parent, Subtitle subtitle)
    : QAbstractListModel(parent)
    , subtitle_(subtitle ? std::move(subtitle) : [](const songInfoModel& song) { return song.songSize(); })
{ }

void SongListModel::setSongs(const QList<songInfoModel>& songs)
{
    const bool sameRows = std::equal(songs.begin(), songs.end(), songs_.begin(), songs_.end(),
        [](const songInfoModel& a, const songInfoModel& b) { return a.songLink == b.songLink; });
    if (sameRows) {
        songs_ = songs;
        if (!songs_.isEmpty())
            emit dataChanged(index(0), index(count() - 1));
        return;
    }
    const int before = count();
    beginResetModel();
    songs_ = songs;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void SongListModel::playFrom(const QString& songLink)
{
    emit willPlayFrom(songLink);
    const qsizetype index = indexOfSong(songs_, songLink).value_or(0);
    PlayerEnvironment::shared().startQueue(songs_, queueTitle_, index);
}

void SongListModel::playAll() const
{
    PlayerEnvironment::shared().startQueue(songs_, queueTitle_, 0);
}

int SongListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SongListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const songInfoModel& song = songs_.at(index.row());
    switch (role) {
    case SongTitleRole:
        return song.songTitle.value_or(QString());
    case SongLinkRole:
        return song.songLink.value_or(QString());
    case SubtitleRole:
        return subtitle_(song);
    case DetailRole:
        return song.songLength.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const
{
    return { { SongTitleRole, "songTitle" }, { SongLinkRole, "songLink" }, { SubtitleRole, "subtitle" },
        { DetailRole, "detail" } };
}

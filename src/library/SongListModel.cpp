#include "library/SongListModel.h"

#include "playback/PlayerEnvironment.h"

#include <QHash>

#include <algorithm>
#include <numeric>

SongListModel::SongListModel(QObject* parent, Subtitle subtitle)
    : QAbstractListModel(parent)
    , subtitle_(subtitle ? std::move(subtitle) : [](const songInfoModel& song) { return song.songSize(); })
{ }

void SongListModel::setSongs(const QList<songInfoModel>& songs)
{
    QList<qsizetype> all(songs.size());
    std::iota(all.begin(), all.end(), 0);
    setRows(songs, std::move(all));
}

void SongListModel::setRows(const QList<songInfoModel>& songs, QList<qsizetype> positions, bool textsChanged)
{
    const int before = count();
    const bool sameSource = songs.isSharedWith(source_);
    // For each row shown now, its place among the new rows, or -1 when it goes.
    QList<qsizetype> targets = targetsOfRows(songs, positions);
    QList<bool> shownBefore(positions.size(), false);
    for (const qsizetype target : targets) {
        if (target >= 0)
            shownBefore[target] = true;
    }
    removeRowsWithoutTarget(targets);
    const bool rowsStayed = !rows_.isEmpty();
    // The rows that stay now take their records from the new list.
    source_ = songs;
    for (qsizetype row = 0; row < rows_.size(); ++row)
        rows_[row] = positions.at(targets.at(row));
    reorderRows(targets);
    insertNewRows(positions, shownBefore);
    // Records of another list may say something else of the same file.
    if ((textsChanged || !sameSource) && rowsStayed)
        emit dataChanged(index(0), index(count() - 1));
    if (count() != before)
        emit countChanged();
}

void SongListModel::dropSongs(const QList<songInfoModel>& songs, const QList<qsizetype>& positionAfter)
{
    const int before = count();
    QList<qsizetype> targets(rows_.size());
    for (qsizetype row = 0; row < rows_.size(); ++row)
        targets[row] = positionAfter.at(rows_.at(row));
    // The rows left read the old list until they are all moved to the new one.
    removeRowsWithoutTarget(targets);
    source_ = songs;
    rows_ = std::move(targets);
    if (count() != before)
        emit countChanged();
}

QList<qsizetype> SongListModel::targetsOfRows(
    const QList<songInfoModel>& songs, const QList<qsizetype>& positions) const
{
    QList<qsizetype> targets(rows_.size(), -1);
    if (songs.isSharedWith(source_)) {
        QList<qsizetype> placeOf(songs.size(), -1);
        for (qsizetype place = 0; place < positions.size(); ++place)
            placeOf[positions.at(place)] = place;
        for (qsizetype row = 0; row < rows_.size(); ++row)
            targets[row] = placeOf.at(rows_.at(row));
        return targets;
    }
    QHash<QString, qsizetype> placeOf;
    placeOf.reserve(positions.size());
    // From the last, so that the first of rows sharing a link is the one found.
    for (qsizetype place = positions.size() - 1; place >= 0; --place)
        placeOf.insert(songs.at(positions.at(place)).songLink.value_or(QString()), place);
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        // Each new row is taken once.
        const auto found = placeOf.find(source_.at(rows_.at(row)).songLink.value_or(QString()));
        if (found != placeOf.end()) {
            targets[row] = found.value();
            placeOf.erase(found);
        }
    }
    return targets;
}

void SongListModel::removeRowsWithoutTarget(QList<qsizetype>& targets)
{
    // From the bottom, so the rows above keep their numbers.
    for (qsizetype last = rows_.size() - 1; last >= 0; --last) {
        if (targets.at(last) >= 0)
            continue;
        qsizetype first = last;
        while (first > 0 && targets.at(first - 1) < 0)
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        rows_.remove(first, last - first + 1);
        targets.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void SongListModel::reorderRows(QList<qsizetype>& targets)
{
    if (std::is_sorted(targets.begin(), targets.end()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows that stay are all in the new list: their order there is the rank of their target.
    QList<qsizetype> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&targets](qsizetype a, qsizetype b) { return targets[a] < targets[b]; });
    QList<int> newRowOf(rows_.size());
    QList<qsizetype> reordered(rows_.size());
    for (qsizetype row = 0; row < order.size(); ++row) {
        newRowOf[order[row]] = static_cast<int>(row);
        reordered[row] = rows_[order[row]];
    }
    rows_ = std::move(reordered);
    std::sort(targets.begin(), targets.end());
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf.at(index.row())));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SongListModel::insertNewRows(const QList<qsizetype>& positions, const QList<bool>& shownBefore)
{
    // The rows that stay are the new list less its new songs, in its order: each run of new songs
    // goes in at its own place.
    for (qsizetype first = 0; first < positions.size(); ++first) {
        if (shownBefore.at(first))
            continue;
        qsizetype last = first;
        while (last + 1 < positions.size() && !shownBefore.at(last + 1))
            ++last;
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(last));
        rows_.insert(first, last - first + 1, 0);
        std::copy(positions.begin() + first, positions.begin() + last + 1, rows_.begin() + first);
        endInsertRows();
        first = last;
    }
}

void SongListModel::playFrom(const QString& songLink)
{
    emit willPlayFrom(songLink);
    const SongQueue songs = shownSongs();
    const qsizetype index = indexOfSong(songs, songLink).value_or(0);
    PlayerEnvironment::shared().startQueue(songs, queueTitle_, index);
}

void SongListModel::playAll() const
{
    PlayerEnvironment::shared().startQueue(shownSongs(), queueTitle_, 0);
}

int SongListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SongListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const songInfoModel& song = source_.at(rows_.at(index.row()));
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

/*
 * Builds queues over shared song lists and shuffles them by permuting only a positions list,
 * leaving the songs in place. isSameQueue compares by list sharing rather than contents.
 * indexOfSong searches the queue's order linearly by link.
 */
#include "playback/SongQueue.h"

#include <QRandomGenerator>

#include <numeric>

SongQueue::SongQueue(QList<songInfoModel> songs)
    : songs_(std::move(songs))
{ }

SongQueue::SongQueue(QList<songInfoModel> songs, QList<qsizetype> positions)
    : songs_(std::move(songs))
    , positions_(std::move(positions))
{ }

SongQueue SongQueue::shuffled() const
{
    QList<qsizetype> order;
    if (positions_) {
        // Shuffling a queue that already has positions permutes those; a plain queue starts from 0
        // to n-1.
        order = *positions_;
    } else {
        order.resize(songs_.size());
        std::iota(order.begin(), order.end(), 0);
    }
    // For 3 songs, i=2 swaps with any of 0 to 2, then i=1 with 0 or 1.
    for (qsizetype i = order.size() - 1; i > 0; --i) {
        const auto j = static_cast<qsizetype>(QRandomGenerator::system()->bounded(static_cast<quint64>(i) + 1));
        order.swapItemsAt(i, j);
    }
    return { songs_, std::move(order) };
}

bool SongQueue::isSameQueue(const SongQueue& other) const
{
    if (size() != other.size() || positions_.has_value() != other.positions_.has_value())
        return false;
    // Two empty lists share nothing, yet are the same queue.
    const bool sameSongs = songs_.isSharedWith(other.songs_) || (songs_.isEmpty() && other.songs_.isEmpty());
    // Positions must be shared too, or both empty; the sizes are already known to be equal.
    return sameSongs && (!positions_ || positions_->isSharedWith(*other.positions_) || positions_->isEmpty());
}

std::optional<qsizetype> indexOfSong(const SongQueue& queue, const std::optional<QString>& link)
{
    for (qsizetype index = 0; index < queue.size(); ++index) {
        if (queue.at(index).songLink == link)
            return index;
    }
    return std::nullopt;
}

#pragma once

#include "store/songInfoModel.h"

#include <QList>

#include <initializer_list>
#include <optional>

// A play queue: the songs of a list at positions in it, or all of them in order. Both lists are
// shared, never copied, so a list of any length becomes the queue, is handed on and is compared in
// constant time; a screen hands over the very list it shows.
class SongQueue {
public:
    class const_iterator {
    public:
        const_iterator(const SongQueue& queue, qsizetype index)
            : queue_(&queue)
            , index_(index)
        { }
        const songInfoModel& operator*() const { return queue_->at(index_); }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const SongQueue* queue_;
        qsizetype index_;
    };

    SongQueue() = default;
    // Every song of `songs`, in its order.
    SongQueue(QList<songInfoModel> songs);
    SongQueue(std::initializer_list<songInfoModel> songs)
        : songs_(songs)
    { }
    // The songs at `positions` of `songs`, in that order.
    SongQueue(QList<songInfoModel> songs, QList<qsizetype> positions);

    [[nodiscard]] qsizetype size() const { return positions_ ? positions_->size() : songs_.size(); }
    [[nodiscard]] bool isEmpty() const { return size() == 0; }
    [[nodiscard]] const songInfoModel& at(qsizetype index) const
    {
        return songs_.at(positions_ ? positions_->at(index) : index);
    }
    [[nodiscard]] const_iterator begin() const { return { *this, 0 }; }
    [[nodiscard]] const_iterator end() const { return { *this, size() }; }

    // The same songs in a uniformly random order (Fisher–Yates on the system's generator); the
    // records stay shared.
    [[nodiscard]] SongQueue shuffled() const;
    // Whether `other` is this very queue: the same lists, shared, not lists of equal songs.
    [[nodiscard]] bool isSameQueue(const SongQueue& other) const;

private:
    QList<songInfoModel> songs_;
    std::optional<QList<qsizetype>> positions_;
};

// The first entry whose songLink equals `link`; two absent links count as equal.
[[nodiscard]] std::optional<qsizetype> indexOfSong(const SongQueue& queue, const std::optional<QString>& link);

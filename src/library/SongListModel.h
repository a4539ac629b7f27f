#pragma once

#include "playback/SongQueue.h"
#include "store/songInfoModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A song list exactly as a screen shows it: the rows' texts for MusicRow, and playback from a
// row with this list, in this order, under the screen's queue title.
class SongListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { SongTitleRole = Qt::UserRole + 1, SongLinkRole, SubtitleRole, DetailRole };
    using Subtitle = std::function<QString(const songInfoModel&)>;

    // `subtitle` gives a row's subtitle; the song's size when none is given.
    explicit SongListModel(QObject* parent = nullptr, Subtitle subtitle = {});

    // Shows every song of `songs`, in its order.
    void setSongs(const QList<songInfoModel>& songs);
    // Shows the songs at `positions` of `songs`, in that order, without copying a record. The change
    // is published as what it is: the rows of songs no longer shown removed, a layout change when
    // the songs that stay change order, the new ones inserted; never a reset, so a view keeps the
    // delegates of the rows that stay. A song is known by its position when `songs` is the list
    // shown before, else by its songLink; `textsChanged` says the rows' subtitles changed.
    void setRows(const QList<songInfoModel>& songs, QList<qsizetype> positions, bool textsChanged = false);
    // `songs` is the list shown before less some of its songs, and `positionAfter` gives each of its
    // old positions' place in `songs`, −1 for a song that went. The rows of the songs that went are
    // removed, a run of rows at a time; the others stay as they are.
    void dropSongs(const QList<songInfoModel>& songs, const QList<qsizetype>& positionAfter);
    [[nodiscard]] int count() const { return static_cast<int>(rows_.size()); }

    void setQueueTitle(const QString& title) { queueTitle_ = title; }
    [[nodiscard]] QString queueTitle() const { return queueTitle_; }

    // Starts this list at the first song whose songLink is `songLink` (the first song when none
    // is), under the queue title, right after telling `willPlayFrom`.
    Q_INVOKABLE void playFrom(const QString& songLink);
    // Starts this list at its first song.
    Q_INVOKABLE void playAll() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    // A row's song is about to start the list; the owner may act first.
    void willPlayFrom(const QString& songLink);

private:
    // The shown rows as a queue: the list and positions shared, no record copied.
    [[nodiscard]] SongQueue shownSongs() const { return { source_, rows_ }; }
    [[nodiscard]] QList<qsizetype> targetsOfRows(
        const QList<songInfoModel>& songs, const QList<qsizetype>& positions) const;
    void removeRowsWithoutTarget(QList<qsizetype>& targets);
    void reorderRows(QList<qsizetype>& targets);
    void insertNewRows(const QList<qsizetype>& positions, const QList<bool>& shownBefore);

    Subtitle subtitle_;
    // The list the rows come from (shared with its owner, never copied) and the shown positions.
    QList<songInfoModel> source_;
    QList<qsizetype> rows_;
    QString queueTitle_;
};

#pragma once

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

    // Rows of the same songs in the same order are updated in place, so the view keeps its place.
    void setSongs(const QList<songInfoModel>& songs);
    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] int count() const { return static_cast<int>(songs_.size()); }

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
    Subtitle subtitle_;
    QList<songInfoModel> songs_;
    QString queueTitle_;
};

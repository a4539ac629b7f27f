#pragma once

#include "library/AppDatabase.h"
#include "library/BackgroundTasks.h"
#include "library/SongListModel.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PlayerEnvironment;

// The favourites found in the store, in the table's row order. Its connection is made on first
// use and kept; only the newest load publishes.
//
// It reloads on exactly four events: each appearance of the Favourites screen (the Favorite tab
// selected; a sheet or alert closing is none), each change of the player's favourite mark, each
// dismissal of the player screen, and after a remove. The two player events are watched here.
class FavoritesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongListModel* shownSongs READ shownSongs CONSTANT)
public:
    explicit FavoritesViewModel(QObject* parent = nullptr);
    FavoritesViewModel(PlayerEnvironment& player, BackgroundRunner runner, QObject* parent = nullptr);

    Q_INVOKABLE void load();
    void remove(const songInfoModel& song);
    // The swipe's "Remove" on the row of `songLink`.
    Q_INVOKABLE void removeSong(const QString& songLink);

    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] qint64 loadToken() const { return loadToken_; }
    // The list as shown, playing under "Favorite".
    [[nodiscard]] SongListModel* shownSongs() { return &shownSongs_; }

signals:
    void songsChanged();

private:
    BackgroundRunner runner_;
    QList<songInfoModel> songs_;
    KeptAppDatabaseConnection database_;
    qint64 loadToken_ = 0;
    SongListModel shownSongs_ { this };
};

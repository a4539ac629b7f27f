#pragma once

#include "library/SongListModel.h"
#include "platform/core/BackgroundTasks.h"
#include "store/AppDatabase.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

// A screen's songs named in a table of the store, in the table's row order. Its connection is
// made on first use and kept; only the newest load publishes.
class StoredSongsViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(SongListModel* shownSongs READ shownSongs CONSTANT)
public:
    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] qint64 loadToken() const { return loadToken_; }
    // The list as shown, playing under the screen's queue title.
    [[nodiscard]] SongListModel* shownSongs() { return &shownSongs_; }

signals:
    void songsChanged();

protected:
    StoredSongsViewModel(BackgroundRunner runner, QObject* parent);

    // Reads the names `query` selects now and finds their files in the background.
    void loadStored(const char* query, const std::vector<SqlValue>& values);
    [[nodiscard]] Database& database() { return database_.get(); }

private:
    BackgroundRunner runner_;
    QList<songInfoModel> songs_;
    KeptAppDatabaseConnection database_;
    qint64 loadToken_ = 0;
    SongListModel shownSongs_ { this };
};

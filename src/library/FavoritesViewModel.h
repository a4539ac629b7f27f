#pragma once

#include "library/AppDatabase.h"
#include "library/BackgroundTasks.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The favourites found in the store, in the table's row order. Its connection is made on first
// use and kept; only the newest load publishes.
class FavoritesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit FavoritesViewModel(QObject* parent = nullptr);
    explicit FavoritesViewModel(BackgroundRunner runner, QObject* parent = nullptr);

    Q_INVOKABLE void load();
    void remove(const songInfoModel& song);

    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] qint64 loadToken() const { return loadToken_; }

signals:
    void songsChanged();

private:
    BackgroundRunner runner_;
    QList<songInfoModel> songs_;
    KeptAppDatabaseConnection database_;
    qint64 loadToken_ = 0;
};

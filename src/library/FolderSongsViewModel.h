#pragma once

#include "library/BackgroundTasks.h"
#include "library/FolderEntry.h"
#include "library/SongListActions.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One library folder's songs and sub-folders. The folder need not exist: then both are empty.
class FolderSongsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongListActions* actions READ actions CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(FolderRoute route READ route WRITE setRoute NOTIFY routeChanged)
public:
    explicit FolderSongsViewModel(QObject* parent = nullptr);
    FolderSongsViewModel(FolderRoute route, BackgroundRunner runner, QObject* parent = nullptr);

    Q_INVOKABLE void load();
    [[nodiscard]] SongListActions* actions() { return &actions_; }

    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] const QList<FolderEntry>& subfolders() const { return subfolders_; }
    [[nodiscard]] bool isLoading() const { return isLoading_; }
    [[nodiscard]] FolderRoute route() const { return route_; }
    // Set once, by the screen that owns the model.
    void setRoute(const FolderRoute& route);
    [[nodiscard]] qint64 loadToken() const { return loadToken_; }

signals:
    void listsChanged();
    void isLoadingChanged();
    void routeChanged();

private:
    void setLoading(bool loading);

    BackgroundRunner runner_;
    QList<songInfoModel> songs_;
    QList<FolderEntry> subfolders_;
    bool isLoading_ = false;
    FolderRoute route_;
    qint64 loadToken_ = 0;
    SongListActions actions_ { [this] { return songs_; }, [this] { load(); }, this };
};

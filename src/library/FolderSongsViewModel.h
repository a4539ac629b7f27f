#pragma once

#include "library/FolderEntry.h"
#include "library/SongListActions.h"
#include "library/SongListModel.h"
#include "platform/core/BackgroundTasks.h"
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
    Q_PROPERTY(SongListModel* shownSongs READ shownSongs CONSTANT)
    Q_PROPERTY(QVariantList shownSubfolders READ shownSubfolders NOTIFY listsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
public:
    explicit FolderSongsViewModel(QObject* parent = nullptr);
    FolderSongsViewModel(FolderRoute route, BackgroundRunner runner, QObject* parent = nullptr);

    // The folder screen loads each time it appears: when it is pushed, when it is back on top of
    // the navigation stack, and when the Songs tab is selected again with it on top. A sheet or an
    // alert closing over it is no appearance (NavigationPage.shown).
    Q_INVOKABLE void load();
    [[nodiscard]] SongListActions* actions() { return &actions_; }
    // The folder's songs, playing under the folder's name.
    [[nodiscard]] SongListModel* shownSongs() { return &shownSongs_; }
    [[nodiscard]] QVariantList shownSubfolders() const;
    // "Loading…" or "This folder is empty." while the folder shows nothing; empty otherwise.
    [[nodiscard]] QString emptyText() const;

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
    void emptyTextChanged();

private:
    void setLoading(bool loading);

    BackgroundRunner runner_;
    QList<songInfoModel> songs_;
    QList<FolderEntry> subfolders_;
    bool isLoading_ = false;
    FolderRoute route_;
    qint64 loadToken_ = 0;
    SongListActions actions_ { [this] { return songs_; }, [this](const QList<songInfoModel>&) { load(); }, this };
    SongListModel shownSongs_ { this };
};

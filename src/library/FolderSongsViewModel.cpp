/*
 * Loads one folder's songs and sub-folders on the background runner and publishes them on the main
 * thread. A load token drops every result but the latest. listsChanged refreshes the shown songs
 * and the empty text, and a loading change also refreshes the empty text. setRoute only renames
 * the queue and emits routeChanged; it does not reload.
 */
#include "library/FolderSongsViewModel.h"

#include "library/LibraryScan.h"

FolderSongsViewModel::FolderSongsViewModel(QObject* parent)
    : FolderSongsViewModel(FolderRoute {}, userInitiatedRunner(), parent)
{ }

FolderSongsViewModel::FolderSongsViewModel(FolderRoute route, BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
    , route_(std::move(route))
{
    shownSongs_.setQueueTitle(route_.name);
    connect(this, &FolderSongsViewModel::listsChanged, this, [this] { shownSongs_.setSongs(songs_); });
    connect(this, &FolderSongsViewModel::listsChanged, this, &FolderSongsViewModel::emptyTextChanged);
    connect(this, &FolderSongsViewModel::isLoadingChanged, this, &FolderSongsViewModel::emptyTextChanged);
}

QVariantList FolderSongsViewModel::shownSubfolders() const
{
    return FolderEntry::variants(subfolders_);
}

QString FolderSongsViewModel::emptyText() const
{
    if (!songs_.isEmpty() || !subfolders_.isEmpty())
        return {};
    return isLoading_ ? QStringLiteral("Loading…") : QStringLiteral("This folder is empty.");
}

void FolderSongsViewModel::setRoute(const FolderRoute& route)
{
    if (route == route_)
        return;
    route_ = route;
    shownSongs_.setQueueTitle(route_.name);
    emit routeChanged();
}

void FolderSongsViewModel::load()
{
    // Each call takes a new token. If load runs twice, the first result arrives with token 1 while
    // loadToken_ is 2, so it is dropped and loading stays on until the second one publishes.
    const qint64 token = ++loadToken_;
    setLoading(true);
    // The path is captured by value, so a setRoute during the scan does not change which folder is
    // read.
    runner_([model = QPointer<FolderSongsViewModel>(this), folder = route_.path, token] {
        QList<songInfoModel> songs = songsInFolder(folder);
        QList<FolderEntry> entries = FolderEntry::subfoldersOf(folder);
        publishOnMainThread(model, [token, songs, entries](FolderSongsViewModel& m) {
            if (m.loadToken_ != token)
                return;
            m.songs_ = songs;
            m.subfolders_ = entries;
            emit m.listsChanged();
            // The lists are announced before loading ends. For an empty folder, emptyText goes
            // from "Loading…" straight to "This folder is empty.".
            m.setLoading(false);
        });
    });
}

void FolderSongsViewModel::setLoading(bool loading)
{
    // Emits only on a real change, so repeated loads do not re-announce true.
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

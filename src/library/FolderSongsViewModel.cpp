#include "library/FolderSongsViewModel.h"

#include "library/LibraryScan.h"

FolderSongsViewModel::FolderSongsViewModel(QObject* parent)
    : FolderSongsViewModel(FolderRoute {}, userInitiatedRunner(), parent)
{ }

FolderSongsViewModel::FolderSongsViewModel(FolderRoute route, BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
    , route_(std::move(route))
{ }

void FolderSongsViewModel::setRoute(const FolderRoute& route)
{
    if (route == route_)
        return;
    route_ = route;
    emit routeChanged();
}

void FolderSongsViewModel::load()
{
    const qint64 token = ++loadToken_;
    setLoading(true);
    runner_([model = QPointer<FolderSongsViewModel>(this), folder = route_.path, token] {
        QList<songInfoModel> songs = songsInFolder(folder);
        QList<FolderEntry> entries;
        for (const QString& path : subfolderURLs(folder))
            entries.append(FolderEntry::scanned(path));
        publishOnMainThread(model, [token, songs, entries](FolderSongsViewModel& m) {
            if (m.loadToken_ != token)
                return;
            m.songs_ = songs;
            m.subfolders_ = entries;
            emit m.listsChanged();
            m.setLoading(false);
        });
    });
}

void FolderSongsViewModel::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

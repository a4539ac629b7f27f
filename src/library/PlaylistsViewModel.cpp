/*
 * Reads every playlist with its song count, sorts the list by name and hands it to the shown list
 * model. A delete goes through a pending target: askDelete sets it from a QML value, and
 * answerDelete clears it and deletes only on "Yes". Each delete then reloads the list.
 */
#include "library/PlaylistsViewModel.h"

#include "library/GadgetValue.h"
#include "library/LibraryScan.h"
#include "library/PlaylistQueries.h"
#include "store/Statements.h"

#include <algorithm>

PlaylistsViewModel::PlaylistsViewModel(QObject* parent)
    : QObject(parent)
{ }

void PlaylistsViewModel::load()
{
    Database& db = database_.get();
    db.open();
    QList<PlaylistsModel> playlists = playlistsWithSongCounts(db);
    db.close();
    // stable_sort keeps the database's order among names that compare equal. A missing name sorts
    // as an empty one.
    std::stable_sort(playlists.begin(), playlists.end(), [](const PlaylistsModel& a, const PlaylistsModel& b) {
        return plainTextLess(a.name.value_or(QString()), b.name.value_or(QString()));
    });
    playlists_ = playlists;
    shownPlaylists_.setPlaylists(playlists_);
    emit playlistsChanged();
}

void PlaylistsViewModel::deletePlaylist(const PlaylistsModel& playlist)
{
    Database& db = database_.get();
    db.open();
    db.executeUpdate(Statements::deletePlaylist, { sqlValue(playlist.id) });
    db.close();
    load();
}

void PlaylistsViewModel::askDelete(const QVariant& playlist)
{
    deleteTarget_ = gadgetValue<PlaylistsModel>(playlist);
    emit deleteTargetChanged();
}

QString PlaylistsViewModel::deleteMessage() const
{
    const QString name = deleteTarget_ ? deleteTarget_->name.value_or(QString()) : QString();
    return QStringLiteral("Do you want to delete ") + name + QStringLiteral(" playlist.");
}

void PlaylistsViewModel::answerDelete(bool yes)
{
    if (!deleteTarget_)
        return;
    // The target is taken and cleared before any delete runs, so a second answer finds nothing and
    // returns.
    const auto target = std::exchange(deleteTarget_, std::nullopt);
    emit deleteTargetChanged();
    if (yes)
        deletePlaylist(*target);
}

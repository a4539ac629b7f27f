/*
 * Keeps the per-screen state behind song rows: the selection of file names, a pending single or
 * bulk delete, the current alert and the playlist sheet's target. Each of these is announced by
 * its own signal. Songs are looked up by link in whatever list songs_ returns at that moment, so
 * actions follow the owner's current list. Deletes run through runner_, and their result reaches
 * songsGone_ through publishOnMainThread.
 */
#include "library/SongListActions.h"

#include "library/SongActions.h"

SongListActions::SongListActions(SongSource songs, SongsGone songsGone, QObject* parent, BackgroundRunner runner)
    : QObject(parent)
    , songs_(std::move(songs))
    , songsGone_(std::move(songsGone))
    , runner_(std::move(runner))
{ }

void SongListActions::setFavoriteMessages(const QString& added, const QString& alreadyAdded)
{
    favoriteAdded_ = added;
    favoriteAlreadyAdded_ = alreadyAdded;
}

std::optional<songInfoModel> SongListActions::songWithLink(const QString& songLink) const
{
    // The owner's list is fetched anew on each lookup. An unknown link gives nullopt.
    const QList<songInfoModel> songs = songs_();
    const auto index = indexOfSong(songs, songLink);
    return index ? std::optional(songs.at(*index)) : std::nullopt;
}

void SongListActions::selectOrCancel()
{
    // Both entering and leaving selection mode start from an empty selection.
    isSelecting_ = !isSelecting_;
    selection_.clear();
    publishSelection();
}

void SongListActions::endSelection()
{
    if (!isSelecting_ && selection_.isEmpty())
        return;
    isSelecting_ = false;
    selection_.clear();
    publishSelection();
}

void SongListActions::toggle(const QString& songLink)
{
    const auto song = songWithLink(songLink);
    if (!song || !song->songTitle)
        return;
    // The selection holds titles, not links, so toggling one row also selects every same-named
    // file. When remove returns false, the title was not selected, and it is added.
    if (!selection_.remove(*song->songTitle))
        selection_.insert(*song->songTitle);
    publishSelection();
}

bool SongListActions::isSelected(const QString& songTitle) const
{
    return selection_.contains(songTitle);
}

void SongListActions::publishSelection()
{
    emit selectionChanged();
    // Emits only when the bar's value differs from the last one published. For example, the first
    // song picked in selection mode turns false into true and emits; a second song keeps it true
    // and does not.
    if (std::exchange(publishedBarVisible_, barVisible()) != barVisible())
        emit barVisibleChanged();
}

QList<songInfoModel> SongListActions::selectedSongs() const
{
    return ::selectedSongs(songs_(), selection_);
}

void SongListActions::favoriteOne(const QString& songLink)
{
    const auto song = songWithLink(songLink);
    const QString title = song ? song->songTitle.value_or(QString()) : QString();
    // The "already" alert covers every failure, including a link that matches no song and a song
    // without a title.
    if (song && addToFavorites(*song))
        showAlert(QStringLiteral("Added"), title + favoriteAdded_);
    else
        showAlert(QStringLiteral("Alert!"), title + favoriteAlreadyAdded_);
}

void SongListActions::favoriteSelected()
{
    int added = 0;
    // Counts the successful adds. One success among songs that are already favourites still shows
    // the "added" alert.
    for (const songInfoModel& song : selectedSongs())
        added += addToFavorites(song) ? 1 : 0;
    if (added > 0)
        showAlert(QStringLiteral("Added"), QStringLiteral("All selected songs added to Favorite list."));
    else
        showAlert(QStringLiteral("Alert!"), QStringLiteral("All selected songs are already in Favorite list."));
    endSelection();
}

void SongListActions::askDelete(const QString& songLink)
{
    deleteTarget_ = songWithLink(songLink);
    emit deleteChanged();
}

QString SongListActions::deleteMessage() const
{
    const QString title = deleteTarget_ ? deleteTarget_->songTitle.value_or(QString()) : QString();
    return QStringLiteral("Do you want to delete ") + title + u'?';
}

void SongListActions::answerDelete(bool yes)
{
    if (!deleteTarget_)
        return;
    // Cleared before acting, so the confirmation closes and a repeated answer does nothing.
    const auto target = std::exchange(deleteTarget_, std::nullopt);
    emit deleteChanged();
    if (yes)
        deleteInBackground({ *target });
}

void SongListActions::askBulkDelete()
{
    confirmBulkDelete_ = true;
    emit deleteChanged();
}

QString SongListActions::bulkDeleteMessage() const
{
    // Counts the files the delete removes: every file of a selected name, shown or not.
    const auto count = selectedSongs().size();
    return QStringLiteral("Do you want to delete %1 selected song%2?").arg(count).arg(count == 1 ? "" : "s");
}

void SongListActions::answerBulkDelete(bool yes)
{
    if (!confirmBulkDelete_)
        return;
    confirmBulkDelete_ = false;
    emit deleteChanged();
    if (!yes)
        return;
    // Order matters here: selectedSongs reads selection_, which endSelection then clears.
    deleteInBackground(selectedSongs());
    endSelection();
}

void SongListActions::deleteInBackground(QList<songInfoModel> songs)
{
    // Thousands of files and their rows take seconds; the screen keeps answering meanwhile.
    runner_([songs = std::move(songs), self = QPointer(this)] {
        // deleteSongs runs inside the runner's task, when the init-capture is evaluated. Only its
        // result is handed to publishOnMainThread for songsGone_.
        publishOnMainThread(self, [gone = deleteSongs(songs)](SongListActions& actions) { actions.songsGone_(gone); });
    });
}

void SongListActions::addOneToPlaylist(const QString& songLink)
{
    if (const auto song = songWithLink(songLink))
        addToPlaylist({ *song });
}

void SongListActions::addSelectedToPlaylist()
{
    addToPlaylist(selectedSongs());
}

void SongListActions::addAllToPlaylist()
{
    addToPlaylist(songs_());
}

void SongListActions::addToPlaylist(QList<songInfoModel> songs)
{
    // emplace makes a new PlaylistTarget with a new id even for the same songs, so each request is
    // a fresh presentation.
    playlistTarget_.emplace(std::move(songs));
    emit playlistTargetChanged();
}

QVariant SongListActions::playlistTargetValue() const
{
    return playlistTarget_ ? QVariant::fromValue(*playlistTarget_) : QVariant();
}

void SongListActions::clearPlaylistTarget()
{
    if (!playlistTarget_)
        return;
    playlistTarget_.reset();
    emit playlistTargetChanged();
}

void SongListActions::showAlert(const QString& title, const QString& message)
{
    alert_.emplace(title, message);
    emit alertChanged();
}

void SongListActions::clearAlert()
{
    if (!alert_)
        return;
    alert_.reset();
    emit alertChanged();
}

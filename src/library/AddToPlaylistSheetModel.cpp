/*
 * Backs the add-to-playlist sheet: it holds the songs to add and an optional playlist to rename,
 * loads the playlists with their song counts, and writes to the app database. Both values are set
 * through configure, so setting target or updatePlaylist keeps the other one as it was. appear
 * picks the starting form. Each database action opens a new connection, runs its queries and
 * closes it. Results reach the screen as an alert, or as changed and dismissRequested.
 */
#include "library/AddToPlaylistSheetModel.h"

#include "library/GadgetValue.h"
#include "library/PlaylistQueries.h"
#include "store/AppDatabase.h"
#include "store/Database.h"
#include "store/PlaylistTarget.h"
#include "store/Statements.h"

namespace {
// Blanks and tabs at both ends go; line breaks stay.
QString trimmedOfWhitespace(const QString& text)
{
    // Separator_Space covers ordinary and non-breaking blanks but not line breaks, so "\n name \t"
    // becomes "\n name".
    const auto isWhitespace = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhitespace(text[start]))
        ++start;
    while (end > start && isWhitespace(text[end - 1]))
        --end;
    // Input made only of blanks leaves start equal to end, which gives an empty result.
    return text.mid(start, end - start);
}
} // namespace

AddToPlaylistSheetModel::AddToPlaylistSheetModel(QObject* parent)
    : QObject(parent)
{ }

void AddToPlaylistSheetModel::configure(QList<songInfoModel> songs, std::optional<PlaylistsModel> updatePlaylist)
{
    songs_ = std::move(songs);
    updatePlaylist_ = std::move(updatePlaylist);
    emit configurationChanged();
}

void AddToPlaylistSheetModel::setTarget(const QVariant& target)
{
    target_ = target;
    const auto value = gadgetValue<PlaylistTarget>(target);
    // A value that is not a PlaylistTarget clears the songs, while target_ keeps the raw value and
    // the playlist to rename stays.
    configure(value ? value->songs : QList<songInfoModel>(), updatePlaylist_);
}

QVariant AddToPlaylistSheetModel::updatePlaylistValue() const
{
    return updatePlaylist_ ? QVariant::fromValue(*updatePlaylist_) : QVariant();
}

void AddToPlaylistSheetModel::setUpdatePlaylistValue(const QVariant& playlist)
{
    configure(songs_, gadgetValue<PlaylistsModel>(playlist));
}

QString AddToPlaylistSheetModel::title() const
{
    return updatePlaylist_ ? QStringLiteral("Update Playlist") : QStringLiteral("Add to Playlist");
}

QString AddToPlaylistSheetModel::saveButtonTitle() const
{
    return updatePlaylist_ ? QStringLiteral("Update") : QStringLiteral("Save");
}

void AddToPlaylistSheetModel::appear()
{
    // Renaming opens the form filled with the current name; with no songs there is nothing to pick
    // a playlist for, so the form opens straight away.
    if (updatePlaylist_) {
        setNewName(updatePlaylist_->name.value_or(QString()));
        setIsCreating(true);
    } else if (songs_.isEmpty()) {
        setIsCreating(true);
    }
    loadPlaylists();
}

void AddToPlaylistSheetModel::loadPlaylists()
{
    Database database = newAppDatabaseConnection();
    database.open();
    playlists_ = playlistsWithSongCounts(database);
    database.close();
    shownPlaylists_.setPlaylists(playlists_);
    emit playlistsChanged();
}

void AddToPlaylistSheetModel::addSongs(int playlistIndex)
{
    // An index out of range, such as -1 or one past the last row, does nothing.
    if (playlistIndex < 0 || playlistIndex >= playlists_.size())
        return;
    const SqlValue playlistId = sqlValue(playlists_[playlistIndex].id);
    Database database = newAppDatabaseConnection();
    database.open();
    bool loneSongFound = false;
    for (const songInfoModel& song : songs_) {
        // Songs are matched to playlists by title, so a song without a title is skipped without
        // notice.
        if (!song.songTitle)
            continue;
        auto existing = database.executeQuery(Statements::selectSongInPlaylist, { *song.songTitle, playlistId });
        if (existing && existing->next()) {
            // The alert is only for a sole song that is already present; with several songs, those
            // already present are skipped and the sheet closes.
            loneSongFound = songs_.size() == 1;
            continue;
        }
        database.executeUpdate(Statements::insertSongIntoPlaylist, { *song.songTitle, playlistId });
    }
    database.close();
    if (loneSongFound) {
        showAlert(QStringLiteral("Song already in playlist."));
        return;
    }
    emit changed();
    emit dismissRequested();
}

void AddToPlaylistSheetModel::savePlaylist()
{
    // " Road Trip " is saved as "Road Trip", and a name of only blanks gets the alert.
    const QString name = trimmedOfWhitespace(newName_);
    if (name.isEmpty()) {
        showAlert(QStringLiteral("Enter playlist name."));
        return;
    }
    Database database = newAppDatabaseConnection();
    database.open();
    bool taken = false;
    if (auto rows = database.executeQuery(Statements::countPlaylistsNamed, { name })) {
        while (rows->next())
            taken = taken || rows->stringForColumn("count") != QStringLiteral("0");
    }
    // Renaming a playlist to its own name passes, even though the count finds that name.
    const bool renamingToItself = updatePlaylist_ && updatePlaylist_->name == name;
    if (taken && !renamingToItself) {
        database.close();
        showAlert(QStringLiteral("Playlist name already exists."));
        return;
    }
    if (updatePlaylist_)
        database.executeUpdate(Statements::renamePlaylist, { name, sqlValue(updatePlaylist_->id) });
    else
        database.executeUpdate(Statements::insertPlaylist, { name });
    database.close();
    emit changed();
    // When adding songs, saving goes back to the reloaded list so the new playlist can be picked;
    // otherwise the sheet closes.
    if (addingSongs()) {
        setIsCreating(false);
        loadPlaylists();
        return;
    }
    emit dismissRequested();
}

void AddToPlaylistSheetModel::createNewPlaylist()
{
    setNewName(QString());
    setIsCreating(true);
}

void AddToPlaylistSheetModel::cancelForm()
{
    // As with saving, the form returns to the list only when songs are being added.
    if (addingSongs())
        setIsCreating(false);
    else
        emit dismissRequested();
}

void AddToPlaylistSheetModel::clearAlert()
{
    if (!alert_)
        return;
    alert_.reset();
    emit alertChanged();
}

void AddToPlaylistSheetModel::setIsCreating(bool creating)
{
    if (creating == isCreating_)
        return;
    isCreating_ = creating;
    emit isCreatingChanged();
}

void AddToPlaylistSheetModel::setNewName(const QString& name)
{
    if (name == newName_)
        return;
    newName_ = name;
    emit newNameChanged();
}

void AddToPlaylistSheetModel::showAlert(const QString& message)
{
    // A new alert replaces any alert already shown.
    alert_.emplace(QStringLiteral("Alert!"), message);
    emit alertChanged();
}

/*
 * Works on song files in the Transfer folder and on the store rows named after them. It finds a
 * stored name's file, deletes songs, adds one favourite and picks a selection's songs from a list.
 * deleteSongs removes the files first, then checks which are really gone. Then, in one
 * transaction, it drops the favourite and playlist rows only for names that no file in Transfer
 * still carries.
 */
#include "library/SongActions.h"

#include "library/LibraryScan.h"
#include "library/SongFileDeletion.h"
#include "store/AppDatabase.h"
#include "store/Database.h"
#include "store/FavoriteHelpers.h"
#include "store/Statements.h"
#include "store/TransferFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Collects the file name of each path that allAudioFileURLs gives for Transfer. The set is empty
// when the folder path is unknown.
QSet<QString> songNamesInStore()
{
    QSet<QString> names;
    if (const auto transfer = FileManager::transferFolderPath()) {
        for (const QString& path : allAudioFileURLs(*transfer))
            names.insert(QFileInfo(path).fileName());
    }
    return names;
}
// A removal that failed leaves the entry where it was.
bool stillOnDisk(const songInfoModel& song)
{
    // With a link, that exact path is checked. Without one, the title is taken as a file name
    // directly in Transfer.
    if (song.songLink)
        return QFileInfo::exists(*song.songLink);
    const auto transfer = FileManager::transferFolderPath();
    return transfer && QFileInfo::exists(*transfer + u'/' + *song.songTitle);
}
} // namespace

std::optional<QString> locateSongFile(const QString& name)
{
    const auto transfer = FileManager::transferFolderPath();
    if (!transfer)
        return std::nullopt;
    const QString direct = *transfer + u'/' + name;
    // A dangling symbolic link fails exists(), but it is still an entry of that name, so it counts
    // as found too.
    if (QFileInfo::exists(direct) || QFileInfo(direct).isSymLink())
        return direct;
    QDirIterator it(*transfer, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() == name)
            return it.filePath();
    }
    return std::nullopt;
}

QList<songInfoModel> deleteSongs(const QList<songInfoModel>& songs)
{
    for (const songInfoModel& song : songs) {
        if (song.songLink)
            QFile::remove(*song.songLink);
        else if (song.songTitle)
            Utilities::deleteSongFile(*song.songTitle);
    }
    QList<songInfoModel> gone;
    for (const songInfoModel& song : songs) {
        if (!stillOnDisk(song))
            gone.append(song);
    }
    // The names are gathered after the removals, so a removed file no longer keeps its name. A
    // same-named file that remains does keep it.
    const QSet<QString> remaining = songNamesInStore();
    Database database = newAppDatabaseConnection();
    database.open();
    // One transaction: committed alone, each statement waits for the disk.
    database.executeUpdate(Statements::beginTransaction);
    for (const songInfoModel& song : gone) {
        // A song without a title names no rows to delete.
        if (!song.songTitle || remaining.contains(*song.songTitle))
            continue;
        database.executeUpdate(Statements::deleteFavoriteNamed, { *song.songTitle });
        database.executeUpdate(Statements::deleteSongNamedFromPlaylists, { *song.songTitle });
    }
    database.executeUpdate(Statements::commitTransaction);
    database.close();
    return gone;
}

bool addToFavorites(const songInfoModel& song)
{
    if (!song.songTitle)
        return false;
    Database database = newAppDatabaseConnection();
    return addFavorite(*song.songTitle, database);
}

QList<songInfoModel> selectedSongs(const QList<songInfoModel>& songs, const QSet<QString>& selection)
{
    QList<songInfoModel> selected;
    for (const songInfoModel& song : songs) {
        if (selection.contains(song.songTitle.value_or(QString())))
            selected.append(song);
    }
    return selected;
}

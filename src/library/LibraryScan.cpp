#include "library/LibraryScan.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>

#include <algorithm>

const QSet<QString>& supportedAudioExtensions()
{
    static const QSet<QString> extensions { "aac", "ac3", "aiff", "au", "caf", "flac", "m4a", "mp3", "w64", "wav" };
    return extensions;
}

bool isAudioFileEntry(const QFileInfo& entry)
{
    if (entry.isDir())
        return false;
    const QString name = entry.fileName();
    const auto dot = name.lastIndexOf(u'.');
    return dot >= 0 && supportedAudioExtensions().contains(name.mid(dot + 1).toLower());
}

bool isVisibleFolderEntry(const QFileInfo& entry)
{
    return entry.isDir() && !entry.fileName().startsWith(u'.');
}

namespace {
constexpr QDir::Filters visibleEntries = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
}

QList<QFileInfo> directoryContents(const QString& folder)
{
    return QDir(folder).entryInfoList(visibleEntries, QDir::Unsorted);
}

QList<songInfoModel> songsInFolder(const QString& folder)
{
    QList<songInfoModel> songs;
    for (const QFileInfo& entry : directoryContents(folder)) {
        if (isAudioFileEntry(entry))
            songs.append(songInfoModel::init(entry.filePath()));
    }
    sortSongsByTitle(songs);
    return songs;
}

QStringList subfolderURLs(const QString& folder)
{
    QList<QFileInfo> folders;
    for (const QFileInfo& entry : directoryContents(folder)) {
        if (isVisibleFolderEntry(entry))
            folders.append(entry);
    }
    std::stable_sort(folders.begin(), folders.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return localizedStandardLess(a.fileName(), b.fileName()); });
    QStringList paths;
    for (const QFileInfo& entry : folders)
        paths.append(entry.filePath());
    return paths;
}

qint64 audioFileCount(const QString& folder)
{
    const QList<QFileInfo> entries = directoryContents(folder);
    return std::count_if(entries.begin(), entries.end(), isAudioFileEntry);
}

QStringList allAudioFileURLs(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, visibleEntries, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (isAudioFileEntry(it.fileInfo()))
            paths.append(it.filePath());
    }
    return paths;
}

QList<songInfoModel> allSongs(const QString& folder)
{
    QList<songInfoModel> songs;
    for (const QString& path : allAudioFileURLs(folder))
        songs.append(songInfoModel::init(path));
    sortSongsByTitle(songs);
    return songs;
}

bool localizedStandardLess(const QString& a, const QString& b)
{
    // The C locale has no collation rules of its own (digits would not compare by value), so it
    // borrows English ones.
    thread_local const QCollator collator = [] {
        const QLocale system = QLocale::system();
        QCollator c(system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

bool plainTextLess(const QString& a, const QString& b)
{
    return plainTextKey(a) < plainTextKey(b);
}

QList<uint> plainTextKey(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

void sortSongsByTitle(QList<songInfoModel>& songs)
{
    stableSortByPlainText(songs, [](const songInfoModel& song) { return song.songTitle.value_or(QString()); });
}

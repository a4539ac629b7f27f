#include "library/LibraryScan.h"

#include "platform/core/FileAttributes.h"
#include "store/SongFileRecords.h"
#include "store/SongMetadataCache.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

const QSet<QString>& supportedAudioExtensions()
{
    static const QSet<QString> extensions { "aac", "ac3", "aiff", "au", "caf", "flac", "m4a", "mp3", "w64", "wav" };
    return extensions;
}

namespace {
bool hasAudioExtension(const QString& name)
{
    const auto dot = name.lastIndexOf(u'.');
    return dot >= 0 && supportedAudioExtensions().contains(name.mid(dot + 1).toLower());
}

// The same for a name as the file system gives it, without making text of it: an ASCII extension
// is lower-cased in place, any other goes the long way.
bool hasAudioExtension(const char* name)
{
    static const QList<QByteArray> accepted = [] {
        QList<QByteArray> extensions;
        for (const QString& extension : supportedAudioExtensions())
            extensions.append(extension.toLatin1());
        return extensions;
    }();
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return false;
    char lower[8];
    qsizetype length = 0;
    for (const char* c = dot + 1; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return hasAudioExtension(QFile::decodeName(name));
        if (length == sizeof lower)
            return false;
        lower[length++] = *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c;
    }
    const QByteArrayView extension(lower, length);
    return std::any_of(
        accepted.cbegin(), accepted.cend(), [&](const QByteArray& candidate) { return candidate == extension; });
}

bool isHiddenName(const char* name)
{
    return name[0] == '.';
}

struct Scan {
    bool enterSubfolders;
    bool readAttributes;
};

// What one scan reuses from folder to folder: a listing buffer for each depth.
struct Walk {
    Scan scan;
    QList<SongFile>& found;
    std::vector<std::vector<char>> listings;
};

// The song files inside the folder open as `folder` (at `path`), in the order QDirIterator gives:
// each folder's entries as the file system lists them, a sub-folder entered where it occurs,
// hidden entries skipped, links to folders not entered. Done with the system's own calls: the
// type comes with each entry, so only links need a stat of their own, each file is looked up by
// its name in its folder rather than by its whole path, and only the songs' paths become text.
// The listing is read straight into a buffer kept for the depth: no directory stream is made
// and freed per folder.
void collectAudioFiles(int folder, const QByteArray& path, size_t depth, Walk& walk)
{
    if (walk.listings.size() <= depth)
        walk.listings.emplace_back(32 * 1024);
    ssize_t got = 0;
    while ((got = ::getdents64(folder, walk.listings[depth].data(), walk.listings[depth].size())) > 0) {
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(walk.listings[depth].data() + offset);
            offset += entry->d_reclen;
            if (isHiddenName(entry->d_name))
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            bool isLink = entry->d_type == DT_LNK;
            if (entry->d_type == DT_UNKNOWN || isLink) {
                struct stat status;
                isLink = ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
                isFolder = ::fstatat(folder, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
            }
            if (isFolder) {
                if (!isLink && walk.scan.enterSubfolders) {
                    const int inner = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (inner >= 0)
                        collectAudioFiles(inner, path + '/' + entry->d_name, depth + 1, walk);
                }
            } else if (hasAudioExtension(entry->d_name)) {
                walk.found.append({ QFile::decodeName(path + '/' + entry->d_name),
                    walk.scan.readAttributes ? FileAttributes::ofItemIn(folder, entry->d_name) : std::nullopt });
            }
        }
    }
    ::close(folder);
}

QList<SongFile> audioFilesIn(const QString& folder, Scan scan)
{
    QList<SongFile> found;
    QByteArray path = QFile::encodeName(folder);
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const int opened = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened >= 0) {
        Walk walk { scan, found, {} };
        collectAudioFiles(opened, path, 0, walk);
    }
    return found;
}
} // namespace

bool isAudioFileEntry(const QFileInfo& entry)
{
    return !entry.isDir() && hasAudioExtension(entry.fileName());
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

namespace {
// The records of the songs one scan of `folder` found; the shared cache then forgets the files the
// scan no longer found and keeps what it holds for the next launch.
QList<songInfoModel> songsFoundIn(const QString& folder, const QList<SongFile>& files, SongMetadataCache::Depth depth)
{
    SongMetadataCache::shared().makeRoomFor(files.size());
    QList<songInfoModel> songs = songInfoModelsOf(files);
    QStringList paths;
    paths.reserve(files.size());
    for (const SongFile& file : files)
        paths.append(file.path);
    SongMetadataCache& cache = SongMetadataCache::shared();
    cache.forgetAbsentFiles(folder, paths, depth);
    cache.save();
    sortSongsByTitle(songs);
    return songs;
}

// Starts reading the records file on a thread of its own while the scan walks the folders: at a
// launch with a large library each takes about as long as the other.
void readRecordsWhileWalking()
{
    QThreadPool::globalInstance()->start([] { SongMetadataCache::shared().readRecordsFile(); });
}
} // namespace

QList<songInfoModel> songsInFolder(const QString& folder)
{
    readRecordsWhileWalking();
    return songsFoundIn(folder, audioFilesIn(folder, { .enterSubfolders = false, .readAttributes = true }),
        SongMetadataCache::Depth::Direct);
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
    for (const SongFile& file : audioFilesIn(folder, { .enterSubfolders = true, .readAttributes = false }))
        paths.append(file.path);
    return paths;
}

QList<songInfoModel> allSongs(const QString& folder)
{
    readRecordsWhileWalking();
    return songsFoundIn(folder, audioFilesIn(folder, { .enterSubfolders = true, .readAttributes = true }),
        SongMetadataCache::Depth::Any);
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
    return PlainTextKey(a) < PlainTextKey(b);
}

PlainTextKey::PlainTextKey(const QString& text)
    // A text already in this form (most are) comes back as it is, without a copy.
    : text_(text.normalized(QString::NormalizationForm_C))
    , beyondU_FFFF_(std::any_of(text_.cbegin(), text_.cend(), [](QChar c) { return c.isSurrogate(); }))
{ }

bool PlainTextKey::operator<(const PlainTextKey& other) const
{
    // UTF-16 order is code point order until a character beyond U+FFFF comes in.
    if (!beyondU_FFFF_ && !other.beyondU_FFFF_)
        return QStringView(text_).compare(other.text_) < 0;
    return codePointLess(text_, other.text_);
}

bool codePointLess(QStringView a, QStringView b)
{
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (right == b.end())
        return false;
    if (left == a.end())
        return true;
    // Surrogates (U+D800 to U+DFFF) stand for characters beyond U+FFFF: moved above the units
    // U+E000 to U+FFFF, they compare as the characters do.
    const auto rank
        = [](char16_t unit) { return unit >= 0xd800 ? (unit >= 0xe000 ? unit - 0x800 : unit + 0x2000) : unit; };
    return rank(left->unicode()) < rank(right->unicode());
}

void sortSongsByTitle(QList<songInfoModel>& songs)
{
    stableSortByPlainText(songs, [](const songInfoModel& song) { return song.songTitle.value_or(QString()); });
}

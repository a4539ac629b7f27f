#include "library/SongsViewModel.h"

#include "library/LibraryScan.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/FrameStamps.h"
#include "store/TransferFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {
const QString firstTimeOpenKey = QStringLiteral("FirstTimeOpen");

// The text a song is searched and sorted by for a sort field; file name unless a metadata field is
// chosen.
QString searchField(const songInfoModel& song, const QString& sortField)
{
    if (sortField == u"Title")
        return song.name.value_or(QString());
    if (sortField == u"Album")
        return song.album.value_or(QString());
    if (sortField == u"Artist")
        return song.artist.value_or(QString());
    if (sortField == u"Genre")
        return song.genre.value_or(QString());
    return song.songTitle.value_or(QString());
}

// Everything matches an empty search.
bool matchesSearch(const QString& field, const QString& searchText)
{
    return searchText.isEmpty() || field.contains(searchText, Qt::CaseInsensitive);
}
} // namespace

SongsViewModel::SongsViewModel(QObject* parent)
    : SongsViewModel(userInitiatedRunner(), parent)
{ }

SongsViewModel::SongsViewModel(BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
{
    shownSongs_.setQueueTitle(QStringLiteral("Songs"));
    shownRootSongs_.setQueueTitle(QStringLiteral("Songs"));
    for (auto changed : { &SongsViewModel::listsChanged, &SongsViewModel::searchTextChanged,
             &SongsViewModel::sortFieldChanged, &SongsViewModel::ascendingChanged })
        connect(this, changed, this, &SongsViewModel::refreshShownLists);
    // The empty text names the loading state and the mode as well as what is shown.
    for (auto changed :
        { &SongsViewModel::shownListsChanged, &SongsViewModel::isLoadingChanged, &SongsViewModel::viewModeChanged })
        connect(this, changed, this, &SongsViewModel::emptyTextChanged);
}

void SongsViewModel::refreshShownLists()
{
    shownSongs_.setSongs(filteredSongs());
    shownRootSongs_.setSongs(filteredRootSongs());
    emit shownListsChanged();
    if (shownSongs_.count() > 0)
        FrameStamps::reach("Songs list shown");
}

QVariantList SongsViewModel::shownFolders() const
{
    return FolderEntry::variants(filteredFolders());
}

QString SongsViewModel::emptyText() const
{
    const QString noSongs = QStringLiteral("No songs found.\nImport music from the Import tab.");
    if (viewMode_ == ViewMode::allSongs) {
        if (shownSongs_.count() > 0)
            return {};
        return isLoading_ ? QStringLiteral("Loading songs…") : noSongs;
    }
    if (shownRootSongs_.count() > 0 || !filteredFolders().isEmpty())
        return {};
    if (isLoading_)
        return QStringLiteral("Loading…");
    return searchText_.isEmpty() ? noSongs : QStringLiteral("No results for \"%1\".").arg(searchText_);
}

QString SongsViewModel::viewModeText(ViewMode mode)
{
    return mode == ViewMode::allSongs ? QStringLiteral("All Songs") : QStringLiteral("File System");
}

std::optional<SongsViewModel::ViewMode> SongsViewModel::viewModeFromText(const QString& text)
{
    for (ViewMode mode : { ViewMode::allSongs, ViewMode::fileSystem }) {
        if (viewModeText(mode) == text)
            return mode;
    }
    return std::nullopt;
}

const QStringList& SongsViewModel::bundledStarterSongs()
{
    static const QStringList names { QStringLiteral("Morning Walk.mp3"), QStringLiteral("Evening Lights.mp3") };
    return names;
}

QStringList SongsViewModel::filterOptions() const
{
    return { "Name", "Title", "Date", "Album", "Artist", "Genre" };
}

QStringList SongsViewModel::viewModeTexts() const
{
    return { viewModeText(ViewMode::allSongs), viewModeText(ViewMode::fileSystem) };
}

void SongsViewModel::seedStarterSongs(const QString& transferFolder)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (defaults.boolForKey(firstTimeOpenKey))
        return;
    for (const QString& name : bundledStarterSongs()) {
        const QString target = QDir(transferFolder).filePath(name);
        // QFile::copy never replaces an existing file; resources copy out read-only.
        if (QFile::copy(QStringLiteral(":/samples/") + name, target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    defaults.setValue(firstTimeOpenKey, true);
}

void SongsViewModel::load()
{
    const auto transfer = FileManager::transferFolderPath();
    if (!transfer)
        return;
    seedStarterSongs(*transfer);
    const qint64 token = ++loadToken_;
    const ViewMode mode = viewMode_;
    setLoading(true);
    runner_([model = QPointer<SongsViewModel>(this), folder = *transfer, token, mode] {
        if (mode == ViewMode::allSongs) {
            publishOnMainThread(model, [token, songs = allSongs(folder)](SongsViewModel& m) {
                if (m.loadToken_ != token)
                    return;
                m.songs_ = songs;
                m.rootSongs_.clear();
                m.folders_.clear();
                emit m.listsChanged();
                m.setLoading(false);
            });
            return;
        }
        QList<songInfoModel> root = songsInFolder(folder);
        QList<FolderEntry> entries = FolderEntry::subfoldersOf(folder);
        publishOnMainThread(model, [token, root, entries](SongsViewModel& m) {
            if (m.loadToken_ != token)
                return;
            m.rootSongs_ = root;
            m.folders_ = entries;
            m.songs_ = root;
            emit m.listsChanged();
            m.setLoading(false);
        });
    });
}

QList<songInfoModel> SongsViewModel::filteredSongs() const
{
    QList<songInfoModel> result;
    for (const songInfoModel& song : songs_) {
        if (matchesSearch(searchField(song, sortField_), searchText_))
            result.append(song);
    }
    if (sortField_ == u"Date") {
        std::stable_sort(result.begin(), result.end(),
            [this](const songInfoModel& a, const songInfoModel& b) { return isOrderedBefore(a, b); });
    } else {
        stableSortByPlainText(
            result, [this](const songInfoModel& song) { return searchField(song, sortField_); }, ascending_);
    }
    return result;
}

bool SongsViewModel::isOrderedBefore(const songInfoModel& a, const songInfoModel& b) const
{
    const songInfoModel& first = ascending_ ? a : b;
    const songInfoModel& second = ascending_ ? b : a;
    // Dates order by the moment itself; their text would put April before March.
    if (sortField_ == u"Date")
        return first.creationDate.value_or(QDateTime()) < second.creationDate.value_or(QDateTime());
    return plainTextLess(searchField(first, sortField_), searchField(second, sortField_));
}

QList<FolderEntry> SongsViewModel::filteredFolders() const
{
    QList<FolderEntry> result;
    std::copy_if(folders_.begin(), folders_.end(), std::back_inserter(result),
        [this](const FolderEntry& f) { return matchesSearch(f.name, searchText_); });
    return result;
}

QList<songInfoModel> SongsViewModel::filteredRootSongs() const
{
    QList<songInfoModel> result;
    std::copy_if(rootSongs_.begin(), rootSongs_.end(), std::back_inserter(result),
        [this](const songInfoModel& s) { return matchesSearch(s.songTitle.value_or(QString()), searchText_); });
    return result;
}

QString SongsViewModel::detailText(const songInfoModel& song) const
{
    std::optional<QString> detail;
    if (sortField_ == u"Title")
        detail = song.name;
    else if (sortField_ == u"Name")
        detail = song.songSize();
    else if (sortField_ == u"Date")
        detail = song.date();
    else if (sortField_ == u"Album")
        detail = song.album;
    else if (sortField_ == u"Artist")
        detail = song.artist;
    else if (sortField_ == u"Genre")
        detail = song.genre;
    return detail.value_or(QStringLiteral("unknown"));
}

void SongsViewModel::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    emit searchTextChanged();
}

void SongsViewModel::setSortField(const QString& field)
{
    if (field == sortField_)
        return;
    sortField_ = field;
    emit sortFieldChanged();
}

void SongsViewModel::setAscending(bool ascending)
{
    if (ascending == ascending_)
        return;
    ascending_ = ascending;
    emit ascendingChanged();
}

void SongsViewModel::setViewMode(ViewMode mode)
{
    if (mode == viewMode_)
        return;
    viewMode_ = mode;
    emit viewModeChanged();
}

void SongsViewModel::changeViewMode(ViewMode mode)
{
    if (mode == viewMode_)
        return;
    setViewMode(mode);
    actions_.endSelection();
    load();
}

void SongsViewModel::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

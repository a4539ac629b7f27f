/*
 * Keeps the Songs tab's lists. load scans the transfer folder in the background and publishes
 * songs_, rootSongs_ and folders_ on the main thread, and drops any result whose token a newer
 * load has passed. Each list change clears the per-key sorted orders, and the settings signals
 * wired in the constructor rebuild shownSongs_ and shownRootSongs_ from the positions that
 * filteredSongPositions and filteredRootSongPositions compute. ascendingOrder builds one stable
 * ascending order per sort key on its first use, and descending views walk that order's runs
 * backwards instead of sorting again. forget removes deleted songs in place and remaps the cached
 * orders rather than discarding them.
 */
#include "library/SongsViewModel.h"

#include "library/LibraryScan.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/FrameStamps.h"
#include "store/TransferFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {
// Set after the first seeding, so the starter songs are copied once for these user defaults even
// when a copy fails.
const QString firstTimeOpenKey = QStringLiteral("FirstTimeOpen");

// The text a song is searched by for a sort field, and sorted by but for dates; the file name
// unless a metadata field is chosen. A missing field is the empty text.
const QString& searchField(const songInfoModel& song, const QString& sortField)
{
    static const QString none;
    // Any field not named below, "Name" and "Date" included, searches songTitle, while "Title"
    // searches name.
    const std::optional<QString>* field = &song.songTitle;
    if (sortField == u"Title")
        field = &song.name;
    else if (sortField == u"Album")
        field = &song.album;
    else if (sortField == u"Artist")
        field = &song.artist;
    else if (sortField == u"Genre")
        field = &song.genre;
    // A missing value returns the static empty text, so the returned reference stays valid after
    // the call.
    return field->has_value() ? **field : none;
}

// Everything matches an empty search.
bool matchesSearch(const QString& field, const QString& searchText)
{
    return searchText.isEmpty() || field.contains(searchText, Qt::CaseInsensitive);
}

// `order` without the songs that went, by `positionAfter` (see SongListModel::dropSongs): a run of
// equal keys whose first song went starts at its next song.
template <typename Order> Order withoutSongsGone(const Order& order, const QList<qsizetype>& positionAfter)
{
    Order kept;
    bool startsRun = false;
    // For example, with song 2 gone (positionAfter [0, 1, -1, 2]), an order [2, 0, 1, 3] with
    // starts [true, false, true, false] keeps [0, 1, 2] with starts [true, true, false], because
    // song 0 takes over the start of its dropped run-mate.
    for (qsizetype i = 0; i < order.positions.size(); ++i) {
        startsRun = startsRun || order.startsRun.at(i);
        const qsizetype position = positionAfter.at(order.positions.at(i));
        if (position < 0)
            continue;
        kept.positions.append(position);
        // std::exchange records the pending start and clears it, so only the first kept song of a
        // run is marked.
        kept.startsRun.append(std::exchange(startsRun, false));
    }
    return kept;
}

// The positions of `songs` stably sorted by `keyOf` of each, with the starts of runs of equal keys.
// Each song's key is made once rather than at every comparison.
template <typename KeyOf>
std::pair<QList<qsizetype>, QList<bool>> sortedBy(const QList<songInfoModel>& songs, KeyOf keyOf)
{
    // decltype is unevaluated, so songs.first() is never called and an empty list gives empty
    // positions.
    QList<decltype(keyOf(songs.first()))> keys;
    keys.reserve(songs.size());
    for (const songInfoModel& song : songs)
        keys.append(keyOf(song));
    QList<qsizetype> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    // stable_sort keeps songs with equal keys in their order in songs.
    std::stable_sort(
        positions.begin(), positions.end(), [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    QList<bool> startsRun(positions.size());
    for (qsizetype i = 0; i < positions.size(); ++i)
        startsRun[i] = i == 0 || keys[positions[i - 1]] < keys[positions[i]];
    return { std::move(positions), std::move(startsRun) };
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
    connect(this, &SongsViewModel::listsChanged, this, [this] {
        // The positions in the cached orders index the old songs_, so a new list has to clear them
        // before the shown lists are rebuilt.
        ascendingOrders_ = {};
        refreshShownLists(false);
    });
    // Search and direction only change which rows show and in what order, so the subtitles stay as
    // they are.
    for (auto changed : { &SongsViewModel::searchTextChanged, &SongsViewModel::ascendingChanged })
        connect(this, changed, this, [this] { refreshShownLists(false); });
    // Each row's subtitle is its song's text of the sort field.
    connect(this, &SongsViewModel::sortFieldChanged, this, [this] { refreshShownLists(true); });
    // The empty text names the loading state and the mode as well as what is shown.
    for (auto changed :
        { &SongsViewModel::shownListsChanged, &SongsViewModel::isLoadingChanged, &SongsViewModel::viewModeChanged })
        connect(this, changed, this, &SongsViewModel::emptyTextChanged);
}

void SongsViewModel::refreshShownLists(bool subtitlesChanged)
{
    // shownSongs_ gets the sorted and filtered positions; shownRootSongs_ gets only filtered ones,
    // in rootSongs_ order. subtitlesChanged tells the model whether the detail text of existing
    // rows is stale.
    shownSongs_.setRows(songs_, filteredSongPositions(), subtitlesChanged);
    shownRootSongs_.setRows(rootSongs_, filteredRootSongPositions());
    emit shownListsChanged();
    // The milestone is reached only when shownSongs_ has rows, so an empty result does not mark
    // it.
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
    // In All Songs mode the search is never mentioned: an empty filtered list reads "No songs
    // found." even when a search hides songs.
    if (viewMode_ == ViewMode::allSongs) {
        if (shownSongs_.count() > 0)
            return {};
        return isLoading_ ? QStringLiteral("Loading songs…") : noSongs;
    }
    // In File System mode, root songs or matching folders are each enough to show no text.
    if (shownRootSongs_.count() > 0 || !filteredFolders().isEmpty())
        return {};
    if (isLoading_)
        return QStringLiteral("Loading…");
    // e.g. a search for "jazz" with nothing matching gives No results for "jazz".
    return searchText_.isEmpty() ? noSongs : QStringLiteral("No results for \"%1\".").arg(searchText_);
}

QString SongsViewModel::viewModeText(ViewMode mode)
{
    return mode == ViewMode::allSongs ? QStringLiteral("All Songs") : QStringLiteral("File System");
}

std::optional<SongsViewModel::ViewMode> SongsViewModel::viewModeFromText(const QString& text)
{
    for (ViewMode mode : { ViewMode::allSongs, ViewMode::fileSystem }) {
        // Matching is exact and case-sensitive, so only the two texts viewModeText makes give a
        // mode.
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
    // These are the texts setSortField expects; sortKey, searchField and detailText each compare
    // sortField_ against them.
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
    // The key is set even when a copy failed, so seeding is not tried again while the key stays
    // set.
    defaults.setValue(firstTimeOpenKey, true);
}

void SongsViewModel::load()
{
    const auto transfer = FileManager::transferFolderPath();
    // Without a transfer folder nothing loads and isLoading keeps its value.
    if (!transfer)
        return;
    seedStarterSongs(*transfer);
    // Each load takes a new token, and a publish whose token no longer matches comes from an
    // overtaken load and is dropped, so only the newest load's results land.
    const qint64 token = ++loadToken_;
    // The mode is captured now, so a load keeps scanning for the mode it started in;
    // changeViewMode's own load overtakes it.
    const ViewMode mode = viewMode_;
    setLoading(true);
    // A QPointer becomes null if the model is destroyed before the scan ends.
    runner_([model = QPointer<SongsViewModel>(this), folder = *transfer, token, mode] {
        if (mode == ViewMode::allSongs) {
            // allSongs runs in the init-capture, so the scan happens on the runner's thread and
            // only the assignments run on the main thread.
            publishOnMainThread(model, [token, songs = allSongs(folder)](SongsViewModel& m) {
                if (m.loadToken_ != token)
                    return;
                m.songs_ = songs;
                // File System lists from an earlier load are cleared so they do not linger.
                m.rootSongs_.clear();
                m.folders_.clear();
                emit m.listsChanged();
                m.setLoading(false);
                // A scan of the whole library lets go of as much as its records take.
                returnFreedMemory();
            });
            return;
        }
        // Both file-system scans also run on the runner's thread.
        QList<songInfoModel> root = songsInFolder(folder);
        QList<FolderEntry> entries = FolderEntry::subfoldersOf(folder);
        publishOnMainThread(model, [token, root, entries](SongsViewModel& m) {
            if (m.loadToken_ != token)
                return;
            m.rootSongs_ = root;
            m.folders_ = entries;
            // songs_ mirrors rootSongs_, so actions_, which reads songs_, acts on the root songs
            // in this mode.
            m.songs_ = root;
            emit m.listsChanged();
            m.setLoading(false);
        });
    });
}

void SongsViewModel::forget(const QList<songInfoModel>& gone)
{
    // Both cases load again rather than patch the lists in memory.
    if (isLoading_ || viewMode_ != ViewMode::allSongs) {
        load();
        return;
    }
    QSet<QString> links;
    for (const songInfoModel& song : gone)
        links.insert(song.songLink.value_or(QString()));
    // Maps each old position to its new one, or to -1 when the song went; e.g. songs_ [A, B, C]
    // with B gone gives [0, -1, 1] and kept [A, C].
    QList<qsizetype> positionAfter(songs_.size(), -1);
    QList<songInfoModel> kept;
    kept.reserve(songs_.size());
    for (qsizetype position = 0; position < songs_.size(); ++position) {
        if (links.contains(songs_.at(position).songLink.value_or(QString())))
            continue;
        positionAfter[position] = kept.size();
        kept.append(songs_.at(position));
    }
    // When nothing matched, the lists and orders stay as they are and no signal fires.
    if (kept.size() == songs_.size())
        return;
    songs_ = std::move(kept);
    // The sorted orders stay: sorting again would hold the screen.
    for (std::optional<Order>& order : ascendingOrders_) {
        if (order)
            order = withoutSongsGone(*order, positionAfter);
    }
    // The model drops its rows one by one, and shownListsChanged then updates the folders and the
    // empty text.
    shownSongs_.dropSongs(songs_, positionAfter);
    emit shownListsChanged();
}

QList<songInfoModel> SongsViewModel::filteredSongs() const
{
    QList<songInfoModel> result;
    for (const qsizetype position : filteredSongPositions())
        result.append(songs_.at(position));
    return result;
}

QList<qsizetype> SongsViewModel::filteredSongPositions() const
{
    // The positions come from the cached ascending order of the current key and are filtered by
    // the current sort field's text.
    const Order& order = ascendingOrder(sortKey());
    QList<qsizetype> result;
    const auto take = [&](qsizetype first, qsizetype end) {
        for (qsizetype i = first; i < end; ++i) {
            const qsizetype position = order.positions.at(i);
            // The search tests the sort field's text, so when sorting by "Album" a search for
            // "live" matches album names, not titles.
            if (matchesSearch(searchField(songs_.at(position), sortField_), searchText_))
                result.append(position);
        }
    };
    if (ascending_) {
        take(0, order.positions.size());
        return result;
    }
    // Descending: the runs of equal keys from the last, each in its own (file-name) order.
    qsizetype end = order.positions.size();
    // Walking backwards, each start closes a run from first up to end; e.g. keys [a, a, b] with
    // starts [true, false, true]: first 2 takes [2, 3), then first 0 takes [0, 2), giving b, then
    // a, a.
    for (qsizetype first = end - 1; first >= 0; --first) {
        if (order.startsRun.at(first)) {
            take(first, end);
            end = first;
        }
    }
    return result;
}

SongsViewModel::SortKey SongsViewModel::sortKey() const
{
    // Any other field, "Name" included, gives SortKey::name. Each key's value indexes
    // ascendingOrders_, whose 6 slots match the 6 SortKey values.
    const QList<std::pair<QStringView, SortKey>> keys { { u"Title", SortKey::title }, { u"Date", SortKey::date },
        { u"Album", SortKey::album }, { u"Artist", SortKey::artist }, { u"Genre", SortKey::genre } };
    for (const auto& [field, key] : keys) {
        if (sortField_ == field)
            return key;
    }
    return SortKey::name;
}

const SongsViewModel::Order& SongsViewModel::ascendingOrder(SortKey key) const
{
    std::optional<Order>& order = ascendingOrders_.at(static_cast<size_t>(key));
    // The returned reference lives in ascendingOrders_ and stays valid until listsChanged resets
    // the slot.
    if (order)
        return *order;
    // Dates order by the moment itself; their text would put April before March.
    auto [positions, starts] = key == SortKey::date
        ? sortedBy(songs_, [](const songInfoModel& song) { return song.creationDate.value_or(QDateTime()); })
        : sortedBy(songs_, [this](const songInfoModel& song) { return PlainTextKey(searchField(song, sortField_)); });
    order = Order { std::move(positions), std::move(starts) };
    return *order;
}

bool SongsViewModel::isOrderedBefore(const songInfoModel& a, const songInfoModel& b) const
{
    // For descending the songs swap, so the same less-than serves both directions; equal keys give
    // false either way.
    const songInfoModel& first = ascending_ ? a : b;
    const songInfoModel& second = ascending_ ? b : a;
    // Dates order by the moment itself; their text would put April before March.
    if (sortField_ == u"Date")
        return first.creationDate.value_or(QDateTime()) < second.creationDate.value_or(QDateTime());
    // Missing fields compare as the empty text that searchField returns.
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
    for (const qsizetype position : filteredRootSongPositions())
        result.append(rootSongs_.at(position));
    return result;
}

QList<qsizetype> SongsViewModel::filteredRootSongPositions() const
{
    QList<qsizetype> result;
    for (qsizetype position = 0; position < rootSongs_.size(); ++position) {
        // Root songs are matched by songTitle whatever the sort field, and stay in rootSongs_
        // order, since no sort applies to this list.
        if (matchesSearch(rootSongs_.at(position).songTitle.value_or(QString()), searchText_))
            result.append(position);
    }
    return result;
}

QString SongsViewModel::detailText(const songInfoModel& song) const
{
    std::optional<QString> detail;
    // Sorting by "Title" shows name, and sorting by "Name" shows songSize; the other fields show
    // their own value.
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
    // An unlisted sort field or a missing value reads "unknown".
    return detail.value_or(QStringLiteral("unknown"));
}

void SongsViewModel::setSearchText(const QString& text)
{
    // An equal value returns without a signal, so the connected refresh runs only on a real
    // change; the other setters follow the same rule.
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
    // Setting the mode alone does not load; changeViewMode adds the end of selection and the load.
    viewMode_ = mode;
    emit viewModeChanged();
}

void SongsViewModel::changeViewMode(ViewMode mode)
{
    if (mode == viewMode_)
        return;
    // The mode is set before load so that load captures the new mode, and the selection ends
    // before the lists are replaced.
    setViewMode(mode);
    actions_.endSelection();
    load();
}

void SongsViewModel::setLoading(bool loading)
{
    // isLoadingChanged fires only on a real change, and through the constructor's connection it
    // also fires emptyTextChanged.
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

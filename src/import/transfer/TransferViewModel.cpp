/*
 * Drives the transfer screen: it scans the Transfer folder off the main thread, publishes its
 * folders and songs, and starts or stops the HTTP server that receives uploads. Each reload takes
 * a new loadToken, and publishedToken records which load is on screen. Uploads report their stored
 * paths through a queued call to addStoredSongs. That either reloads, or reads just the new files
 * on storedRunner_ and merges their rows into songs_, one batch at a time through storedToRead.
 */
#include "import/transfer/TransferViewModel.h"

#include "import/transfer/DeviceWiFiAddress.h"
#include "import/transfer/TransferRoutes.h"
#include "library/LibraryScan.h"
#include "library/SongActions.h"
#include "platform/core/BackgroundTasks.h"
#include "platform/core/StagingFiles.h"
#include "platform/net/HttpServer.h"
#include "playback/PlayerEnvironment.h"
#include "store/TransferFolder.h"

#include <QFileInfo>
#include <QPointer>
#include <QPromise>

#include <algorithm>

namespace {

// Base names of the sub-folders as the rows show them: "/x/Transfer/Rock" gives "Rock".
QStringList subfolderNames(const QString& folder)
{
    QStringList names;
    for (const QString& path : subfolderURLs(folder))
        names.append(QFileInfo(path).fileName());
    return names;
}

// One scan's result, carried from the background to the main thread; folders stays empty when a
// sub-folder is on view.
struct Load {
    QStringList folders;
    QList<songInfoModel> songs;
};

} // namespace

void TransferViewModel::setDefaultServerEndpoint(const QHostAddress& address, quint16 port)
{
    defaultServerAddress_ = address;
    defaultServerPort_ = port;
}

TransferViewModel::TransferViewModel(QObject* parent)
    : TransferViewModel(userInitiatedRunner(), backgroundPriorityRunner(), parent)
{ }

TransferViewModel::TransferViewModel(BackgroundRunner runner, QObject* parent)
    : TransferViewModel(runner, runner, parent)
{ }

// The other constructors end here; storedRunner_ runs the reads of uploaded files, while runner_
// runs folder scans and songs().
TransferViewModel::TransferViewModel(BackgroundRunner runner, BackgroundRunner storedRunner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
    , storedRunner_(std::move(storedRunner))
{
    // Set here because setCurrentFolder only updates the queue title when the folder actually
    // changes.
    shownSongs_.setQueueTitle(title());
    actions_.setFavoriteMessages(QStringLiteral(" added to Favorites."), QStringLiteral(" is already in Favorites."));
    // A tap on a song row stops the server before the song plays.
    connect(&shownSongs_, &SongListModel::willPlayFrom, this, &TransferViewModel::stopServer);
}

// Dropping the server first waits for every request thread, so none is left to reach this model.
TransferViewModel::~TransferViewModel()
{
    httpServer.reset();
}

void TransferViewModel::setServerEndpoint(const QHostAddress& address, quint16 port)
{
    serverAddress_ = address;
    serverPort_ = port;
}

void TransferViewModel::startServer()
{
    // With no Transfer folder available, nothing starts and no error is set.
    const auto base = FileManager::transferFolderPath();
    if (!base)
        return;
    // What writers stopped by a crash or a kill left in the store goes; files still being written stay.
    removeAbandonedStagingFiles(*base);
    auto server = std::make_unique<HttpServer>();
    // The route's callback runs on a request thread, so it queues addStoredSongs onto this
    // object's thread instead of calling it there.
    addTransferRoutes(*server, { *base, supportedAudioExtensions(), [this](const QStringList& stored) {
                                    QMetaObject::invokeMethod(
                                        this, [this, stored] { addStoredSongs(stored); }, Qt::QueuedConnection);
                                } });
    if (!server->start(serverAddress_, serverPort_)) {
        httpServer.reset();
        setServerStartError(serverStartFailure);
        return;
    }
    httpServer = std::move(server);
    // Without a Wi-Fi address the link shows "?.?.?.?" but still carries the port the server
    // reports.
    setServerLink(
        u"http://"_qs + deviceWiFiAddress().value_or(u"?.?.?.?"_qs) + u':' + QString::number(httpServer->port()));
    setIsServerRunning(true);
}

void TransferViewModel::stopServer()
{
    // When no server exists, only the running flag and link are cleared, and the setters emit
    // nothing if they were already clear.
    if (httpServer)
        httpServer->stop();
    httpServer.reset();
    setIsServerRunning(false);
    setServerLink(QString());
}

void TransferViewModel::toggleServer()
{
    if (isServerRunning_)
        stopServer();
    else
        startServer();
}

void TransferViewModel::openFolder(const QString& name)
{
    setCurrentFolder(name);
    reload();
}

void TransferViewModel::closeFolder()
{
    setCurrentFolder(std::nullopt);
    reload();
}

void TransferViewModel::playFolder(const QString& name)
{
    // Playback outlives the screen: a scan that ends after the screen has gone still plays.
    songs(name).then(QCoreApplication::instance(), [name](const QList<songInfoModel>& songs) {
        if (!songs.isEmpty())
            PlayerEnvironment::shared().startQueue(songs, name, 0);
    });
}

void TransferViewModel::addFolderToPlaylist(const QString& name)
{
    // The context here is this, so a result that arrives after the model is gone is dropped along
    // with the continuation.
    songs(name).then(this, [this](const QList<songInfoModel>& songs) {
        if (!songs.isEmpty())
            actions_.addToPlaylist(songs);
    });
}

QString TransferViewModel::title() const
{
    return currentFolder_.value_or(QStringLiteral("Transfer"));
}

QString TransferViewModel::songsHeader() const
{
    return currentFolder_ ? QStringLiteral("Songs in ") + *currentFolder_ : QStringLiteral("Songs");
}

QString TransferViewModel::emptyText() const
{
    return currentFolder_
        ? QStringLiteral("This folder is empty.")
        : QStringLiteral("No songs transferred yet.\nStart the server and open the link in a browser.");
}

void TransferViewModel::reload()
{
    const auto base = FileManager::transferFolderPath();
    if (!base)
        return;
    const bool topLevel = !currentFolder_;
    // With "Rock" on view, for example, the scan covers base + "/Rock" and lists no sub-folders.
    const QString target = topLevel ? *base : *base + u'/' + *currentFolder_;
    // The token is incremented before the task starts, so any earlier load still running is
    // already stale.
    const quint64 token = ++loadToken;
    // The scan holds the model weakly and hands its result to the main thread, where it
    // publishes only while the model exists and this is still its latest load.
    runner_([self = QPointer(this), target, topLevel, token] {
        Load load { topLevel ? subfolderNames(target) : QStringList(), songsInFolder(target) };
        publishOnMainThread(self, [token, load = std::move(load)](TransferViewModel& model) {
            // A stale load still ran its scan; only its result is discarded here.
            if (model.loadToken != token)
                return;
            model.publishedToken = token;
            model.publish(load.folders, load.songs);
        });
    });
}

void TransferViewModel::addStoredSongs(const QStringList& stored)
{
    const auto base = FileManager::transferFolderPath();
    if (!base)
        return;
    // Canonical paths let the comparison hold when the same folder is reached through different
    // spellings or links.
    const QString onView = QFileInfo(currentFolder_ ? *base + u'/' + *currentFolder_ : *base).canonicalFilePath();
    QStringList shown;
    for (const QString& path : stored) {
        // Only files whose parent is exactly the folder on view add rows; files stored elsewhere
        // are ignored.
        if (QFileInfo(QFileInfo(path).path()).canonicalFilePath() == onView)
            shown.append(path);
    }
    if (shown.isEmpty())
        return;
    // A load under way may have listed the folder before these files came: it is made again.
    if (publishedToken != loadToken) {
        reload();
        return;
    }
    // A load begun since these files came lists them anyway.
    if (storedToRead.token != loadToken)
        storedToRead = { {}, loadToken, storedToRead.reading };
    storedToRead.paths += shown;
    readStoredSongs();
}

void TransferViewModel::readStoredSongs()
{
    // One read runs at a time; paths that arrive meanwhile wait in storedToRead.paths until this
    // batch is published.
    if (storedToRead.reading || storedToRead.paths.isEmpty())
        return;
    storedToRead.reading = true;
    // Only the new files' records are read, one batch at a time, while more uploads come.
    storedRunner_([self = QPointer(this), paths = std::exchange(storedToRead.paths, {}), token = storedToRead.token] {
        QList<songInfoModel> songs;
        for (const QString& path : paths)
            songs.append(songInfoModel::init(path));
        publishOnMainThread(self, [token, songs = std::move(songs)](TransferViewModel& model) {
            // The flag is cleared even for a stale batch, so the queue can move on.
            model.storedToRead.reading = false;
            if (model.loadToken == token)
                model.merge(songs);
            // Goes on with paths gathered during this read, if they belong to the current load.
            if (model.storedToRead.token == model.loadToken)
                model.readStoredSongs();
        });
    });
}

void TransferViewModel::merge(const QList<songInfoModel>& stored)
{
    // Works on a copy so that songs_ and shownSongs_ change together, with one signal.
    QList<songInfoModel> songs = songs_;
    for (const songInfoModel& song : stored) {
        // An upload over an existing file replaces its row instead of adding a second one; rows
        // are matched by songLink.
        songs.removeIf([&](const songInfoModel& shown) { return shown.songLink == song.songLink; });
        const QString title = song.songTitle.value_or(QString());
        // After the songs of an equal title, as the stable sort of a load places it.
        const auto place = std::upper_bound(
            songs.cbegin(), songs.cend(), title, [](const QString& text, const songInfoModel& shown) {
                // With titles A, B, B, C, a new B lands after both Bs, at index 3; a song without
                // a title sorts as an empty title.
                return plainTextLess(text, shown.songTitle.value_or(QString()));
            });
        songs.insert(place - songs.cbegin(), song);
    }
    songs_ = songs;
    shownSongs_.setSongs(songs);
    emit songsChanged();
}

void TransferViewModel::publish(const QStringList& folders, const QList<songInfoModel>& songs)
{
    // foldersChanged fires only on a real change, while songsChanged fires on every publish.
    if (folders_ != folders) {
        folders_ = folders;
        emit foldersChanged();
    }
    songs_ = songs;
    shownSongs_.setSongs(songs);
    emit songsChanged();
}

QFuture<QList<songInfoModel>> TransferViewModel::songs(const QString& inFolder) const
{
    const auto base = FileManager::transferFolderPath();
    // With no Transfer folder the future is already finished with no songs, so the callers' then
    // handlers still run.
    if (!base)
        return QtFuture::makeReadyFuture(QList<songInfoModel>());
    // Shared so that the promise lives on inside the runner task after this call returns.
    auto promise = std::make_shared<QPromise<QList<songInfoModel>>>();
    promise->start();
    runner_([promise, folder = *base + u'/' + inFolder] {
        promise->addResult(songsInFolder(folder));
        promise->finish();
    });
    return promise->future();
}

void TransferViewModel::deleteSong(const songInfoModel& song)
{
    // The library's delete: a name keeps its favourite and playlist rows while any file of it
    // remains in the store.
    deleteSongs({ song });
    // The folder is rescanned rather than edited, so the rows match what the delete left.
    reload();
}

void TransferViewModel::setServerStartError(const std::optional<QString>& error)
{
    if (serverStartError_ == error)
        return;
    serverStartError_ = error;
    emit serverStartErrorChanged();
}

void TransferViewModel::setCurrentFolder(const std::optional<QString>& folder)
{
    if (currentFolder_ == folder)
        return;
    currentFolder_ = folder;
    // Rows tapped after a folder change then queue under the new name.
    shownSongs_.setQueueTitle(title());
    emit currentFolderChanged();
}

void TransferViewModel::setIsServerRunning(bool running)
{
    if (isServerRunning_ == running)
        return;
    isServerRunning_ = running;
    emit isServerRunningChanged();
}

void TransferViewModel::setServerLink(const QString& link)
{
    if (serverLink_ == link)
        return;
    serverLink_ = link;
    emit serverLinkChanged();
}

namespace {
QVariant optionalValue(const std::optional<QString>& text)
{
    // No text becomes a null QVariant, which QML reads as null.
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}

std::optional<QString> optionalText(const QVariant& value)
{
    // A null or invalid value from QML means none; any other value is taken as its string form, so
    // the number 5 gives "5".
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}
} // namespace

QVariant TransferViewModel::serverStartErrorValue() const
{
    return optionalValue(serverStartError_);
}

void TransferViewModel::setServerStartErrorValue(const QVariant& error)
{
    setServerStartError(optionalText(error));
}

QVariant TransferViewModel::currentFolderValue() const
{
    return optionalValue(currentFolder_);
}

void TransferViewModel::setCurrentFolderValue(const QVariant& folder)
{
    setCurrentFolder(optionalText(folder));
}

#include "import/transfer/TransferViewModel.h"

#include "platform/net/InterfaceAddresses.h"
#include "playback/PlayerEnvironment.h"
#include "store/AppDatabase.h"
#include "store/Database.h"
#include "store/Statements.h"
#include "support/HeldLoads.h"
#include "support/LibraryHome.h"
#include "support/RawHttp.h"
#include "support/SongTitles.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class TransferViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path that write() and the expectations build lies under this folder.
        transfer = home.documents() + u"/Transfer"_qs;
        // The link's host comes from this provider; TearDown resets it with nullptr so later tests
        // see the real interfaces.
        InterfaceAddresses::setProvider(
            [] { return std::optional<QList<InterfaceAddress>>({ InterfaceAddress::ipv4("wlan0", "192.168.1.5") }); });
        // Port 0 lets the system choose a free port; tests take the real one from the last ':'
        // section of serverLink().
        model.setServerEndpoint(QHostAddress::LocalHost, 0);
    }
    void TearDown() override { InterfaceAddresses::setProvider(nullptr); }

    void write(const QString& relativePath, const QByteArray& bytes = "x")
    {
        ASSERT_TRUE(writeTestFile(transfer + u'/' + relativePath, bytes));
    }

    // Reloads and runs the scan, which publishes.
    void reloadAndScan()
    {
        model.reload();
        // A reload must queue a scan; the last task is the load this reload started.
        ASSERT_FALSE(scans.tasks.isEmpty());
        scans.run(int(scans.tasks.size()) - 1);
    }

    TempHome home;
    QString transfer;
    HeldLoads scans;
    // Declared after `scans` so the runner exists when the model is built; every scan the model
    // starts lands in scans.tasks.
    TransferViewModel model { scans.runner() };
};

// Only audio extensions count, in any letter case. Dot-prefixed files and folders are skipped, and
// only folders one level down show. The expected order puts "B.mp3" before "a.FLAC" and "b.mp3".
TEST_F(TransferViewModelTest, ListsTheTransferFolderAndOneSubFolder)
{
    write(u"b.mp3"_qs);
    write(u"B.mp3"_qs);
    write(u"a.FLAC"_qs);
    write(u"notes.txt"_qs);
    write(u".hidden.mp3"_qs);
    write(u"Rock/x.mp3"_qs);
    write(u"Jazz/in.wav"_qs);
    write(u"Jazz/deeper/no.mp3"_qs);
    write(u".secret/z.mp3"_qs);

    reloadAndScan();
    EXPECT_EQ(model.folders(), QStringList({ u"Jazz"_qs, u"Rock"_qs }));
    EXPECT_EQ(titles(model.songs()), QStringList({ u"B.mp3"_qs, u"a.FLAC"_qs, u"b.mp3"_qs }));
    EXPECT_EQ(model.songs().front().songLink, transfer + u"/B.mp3"_qs);

    // With a subfolder on view, Jazz/deeper is neither listed as a folder nor searched for songs.
    model.setCurrentFolder(u"Jazz"_qs);
    reloadAndScan();
    EXPECT_TRUE(model.folders().isEmpty());
    EXPECT_EQ(titles(model.songs()), QStringList { u"in.wav"_qs });
}

// The newer load runs first and the older one last, yet songsChanged fires once and the rows are
// the top folder's, so the older result is dropped.
TEST_F(TransferViewModelTest, OnlyTheLatestOfTwoLoadsPublishes)
{
    write(u"top.mp3"_qs);
    write(u"Rock/inner.mp3"_qs);
    QSignalSpy published(&model, &TransferViewModel::songsChanged);
    model.setCurrentFolder(u"Rock"_qs);
    model.reload();
    model.setCurrentFolder(std::nullopt);
    model.reload();
    ASSERT_EQ(scans.tasks.size(), 2);
    scans.run(1);
    scans.run(0);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(titles(model.songs()), QStringList { u"top.mp3"_qs });
    EXPECT_EQ(model.folders(), QStringList { u"Rock"_qs });
}

TEST_F(TransferViewModelTest, StartPublishesTheLinkAndStopClearsIt)
{
    // Counts two changes below: one for the start and one for the stop.
    QSignalSpy running(&model, &TransferViewModel::isServerRunningChanged);
    model.startServer();
    ASSERT_TRUE(model.isServerRunning());
    const QString link = model.serverLink();
    EXPECT_TRUE(link.startsWith(u"http://192.168.1.5:"_qs)) << link.toStdString();
    const quint16 port = link.section(u':', -1).toUShort();
    const auto page = rawHttpExchange(port, rawHttpRequest("GET", "/"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);

    model.stopServer();
    EXPECT_FALSE(model.isServerRunning());
    EXPECT_EQ(model.serverLink(), u""_qs);
    EXPECT_EQ(running.count(), 2);
    // After a stop the port no longer accepts connections, and a clean start leaves no error.
    EXPECT_FALSE(RawHttpConnection(port).isConnected());
    EXPECT_EQ(model.serverStartError(), std::nullopt);
}

// When only a loopback address is available, the host part of the link becomes a placeholder while
// the server still runs.
TEST_F(TransferViewModelTest, LinkShowsPlaceholderWithoutALocalNetworkAddress)
{
    InterfaceAddresses::setProvider(
        [] { return std::optional<QList<InterfaceAddress>>({ InterfaceAddress::ipv4("lo", "127.0.0.1") }); });
    model.startServer();
    EXPECT_TRUE(model.isServerRunning());
    EXPECT_TRUE(model.serverLink().startsWith(u"http://?.?.?.?:"_qs));
}

TEST_F(TransferViewModelTest, TakenPortFailsTheStartAndTheErrorStaysUntilCleared)
{
    // A raw socket holds an ephemeral loopback port, so the model's bind to that port fails.
    const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(other, 1), 0);
    ::getsockname(other, reinterpret_cast<sockaddr*>(&address), &length);
    const quint16 port = ntohs(address.sin_port);

    model.setServerEndpoint(QHostAddress::LocalHost, port);
    model.startServer();
    EXPECT_FALSE(model.isServerRunning());
    EXPECT_EQ(model.serverLink(), u""_qs);
    EXPECT_EQ(model.serverStartError(), u"Could not start server on port 8080. Another app may be using the port."_qs);

    ::close(other);
    model.startServer();
    EXPECT_TRUE(model.isServerRunning());
    EXPECT_TRUE(model.serverLink().endsWith(u':' + QString::number(port)));
    // The error outlives a later successful start. Setting the property to an invalid QVariant
    // maps to nullopt, and reading it back gives a null variant.
    EXPECT_TRUE(model.serverStartError()) << "a later start does not clear the error";
    EXPECT_EQ(model.property("serverStartError").toString(), *model.serverStartError());
    model.setProperty("serverStartError", QVariant());
    EXPECT_EQ(model.serverStartError(), std::nullopt) << "the screen clears it when its alert closes";
    EXPECT_TRUE(model.property("serverStartError").isNull());
}

// Shows that an upload into the folder on view adds rows by reading only the stored files, not by
// listing the folder again.
TEST_F(TransferViewModelTest, AnUploadAddsTheRowsOfItsFilesWithoutListingTheFolder)
{
    write(u"b.mp3"_qs);
    write(u"d.mp3"_qs);
    write(u"Rock/r.mp3"_qs);
    reloadAndScan();
    // Came another way after the load: only a listing of the folder would show it.
    write(u"unlisted.mp3"_qs);
    model.startServer();
    const quint16 port = model.serverLink().section(u':', -1).toUShort();
    QSignalSpy published(&model, &TransferViewModel::songsChanged);

    // One connection, so that the second upload ends after the first.
    RawHttpConnection connection(port);
    // Sends a keep-alive multipart POST on the shared connection and returns the reply body, or an
    // empty array if sending or receiving fails.
    const auto upload = [&](QByteArrayView target, const QList<MultipartTestPart>& parts) {
        const QByteArray request
            = keepingConnection(rawHttpRequest("POST", target, { multipartContentType() }, multipartBody(parts)));
        const auto answer = connection.send(request) ? connection.receiveOne() : std::nullopt;
        return answer ? answer->body : QByteArray();
    };
    // Rock is not on view, so this upload queues no scan.
    EXPECT_EQ(upload("/upload?folder=Rock", { { "r2.mp3", "ID3" } }), "OK") << "a folder not on view";
    EXPECT_EQ(upload("/upload", { { "c.mp3", "ID3" }, { "a.mp3", "ID3" }, { "d.mp3", "ID3 again" } }), "OK");
    const int loaded = int(scans.tasks.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.tasks.size() > loaded; })) << "the upload's songs are read";
    // The three files of the second upload share one batch; d.mp3 replaces an existing file.
    EXPECT_EQ(scans.tasks.size(), loaded + 1) << "only the upload into the folder on view";
    // Stored while those records are read: read next, in a batch of their own.
    EXPECT_EQ(upload("/upload", { { "f.mp3", "ID3" } }), "OK");
    // The request after it is served once the upload has ended and told so.
    ASSERT_TRUE(connection.send(keepingConnection(rawHttpRequest("GET", "/list"))) && connection.receiveOne());
    QCoreApplication::processEvents();
    // f.mp3's batch is still not queued while the earlier batch is held, because one batch waits
    // for the other.
    EXPECT_EQ(scans.tasks.size(), loaded + 1);
    scans.run(loaded);
    EXPECT_EQ(published.count(), 1);
    // Published once, with d.mp3 appearing a single time and unlisted.mp3 still absent.
    EXPECT_EQ(titles(model.songs()), QStringList({ u"a.mp3"_qs, u"b.mp3"_qs, u"c.mp3"_qs, u"d.mp3"_qs }))
        << "the new rows in their places, the replaced file's row once";
    // Running the first batch releases the one held for f.mp3.
    ASSERT_EQ(scans.tasks.size(), loaded + 2);
    scans.run(loaded + 1);
    EXPECT_EQ(titles(model.songs()), QStringList({ u"a.mp3"_qs, u"b.mp3"_qs, u"c.mp3"_qs, u"d.mp3"_qs, u"f.mp3"_qs }));

    // Stored while a load is under way, which may have listed the folder before: listed again.
    model.reload();
    // This upload arrives while the reload at loaded+2 is pending, so the folder is listed again
    // after e.mp3's batch (loaded+3).
    EXPECT_EQ(upload("/upload", { { "e.mp3", "ID3" } }), "OK");
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.tasks.size() == loaded + 4; }));
    scans.run(loaded + 3);
    // The full listing runs last and brings in unlisted.mp3.
    scans.run(loaded + 2);
    EXPECT_EQ(titles(model.songs()),
        QStringList(
            { u"a.mp3"_qs, u"b.mp3"_qs, u"c.mp3"_qs, u"d.mp3"_qs, u"e.mp3"_qs, u"f.mp3"_qs, u"unlisted.mp3"_qs }));
}

// A second model's server writes half of a 64 KiB upload, which leaves a .upload-* file in Rock.
// Starting the fixture's model then removes the leftover .upload and .staging files but keeps the
// live one, and the upload finishes byte for byte.
TEST_F(TransferViewModelTest, AStartRemovesAbandonedStagingFilesAndSparesAnUploadUnderWay)
{
    TransferViewModel earlier;
    earlier.setServerEndpoint(QHostAddress::LocalHost, 0);
    earlier.startServer();
    const quint16 port = earlier.serverLink().section(u':', -1).toUShort();
    write(u"Rock/Song.mp3"_qs);
    write(u".upload-5eed"_qs, "left by a killed upload");
    write(u"Rock/.staging-c0de"_qs, "left by a killed import");
    const auto uploading
        = [this] { return QDir(transfer + u"/Rock"_qs).entryList({ u".upload-*"_qs }, QDir::Hidden | QDir::Files); };
    RawHttpConnection connection(port);
    const QByteArray request = rawHttpRequest("POST", "/upload?folder=Rock", { multipartContentType() },
        multipartBody({ { "New.mp3", QByteArray(64 * 1024, 'n') } }));
    ASSERT_TRUE(connection.send(request.first(32 * 1024)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploading().size() == 1; }));

    model.startServer();
    // Rock is a directory, so the top folder has no files left once the abandoned upload file is
    // gone.
    EXPECT_EQ(QDir(transfer).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(transfer + u"/Rock"_qs).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the song and the upload";
    EXPECT_EQ(uploading().size(), 1);

    ASSERT_TRUE(connection.send(request.sliced(32 * 1024)));
    const auto response = connection.receive();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "OK");
    QFile stored(transfer + u"/Rock/New.mp3"_qs);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray(64 * 1024, 'n'));
}

TEST_F(TransferViewModelTest, DroppingTheModelMidUploadStopsCleanly)
{
    auto doomed = std::make_unique<TransferViewModel>();
    doomed->setServerEndpoint(QHostAddress::LocalHost, 0);
    doomed->startServer();
    const quint16 port = doomed->serverLink().section(u':', -1).toUShort();
    RawHttpConnection connection(port);
    const QByteArray body = multipartBody({ { "half.mp3", QByteArray(1024 * 1024, 'h') } });
    // Only 4096 bytes of a 1 MiB body are sent before the model is destroyed; after events run, no
    // file, hidden or not, remains.
    ASSERT_TRUE(connection.send(rawHttpRequest("POST", "/upload", { multipartContentType() }, body).first(4096)));
    doomed.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(QDir(transfer).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// songs(folder) returns a future that stays unfinished until its queued task runs. cover.jpg is
// left out, and a missing folder yields an empty list rather than an error.
TEST_F(TransferViewModelTest, SongsInFolderScansOffTheMainThread)
{
    write(u"Rock/2.mp3"_qs);
    write(u"Rock/1.mp3"_qs);
    write(u"Rock/cover.jpg"_qs);
    QFuture<QList<songInfoModel>> songs = model.songs(u"Rock"_qs);
    QFuture<QList<songInfoModel>> missing = model.songs(u"Missing"_qs);
    EXPECT_FALSE(songs.isFinished());
    ASSERT_EQ(scans.tasks.size(), 2);
    scans.run(0);
    scans.run(1);
    EXPECT_EQ(titles(songs.result()), QStringList({ u"1.mp3"_qs, u"2.mp3"_qs }));
    EXPECT_TRUE(missing.result().isEmpty());
}

// Seeds the global database with a playlist and, for s.mp3 and other.mp3, a favourite row and a
// playlist entry pointing at playlist id 1.
class TransferDeleteTest : public TransferViewModelTest {
protected:
    void SetUp() override
    {
        TransferViewModelTest::SetUp();
        Database database(library.globalDbPath());
        database.open();
        database.executeUpdate(Statements::insertPlaylist, { u"Mix"_qs });
        for (const QString& name : { u"s.mp3"_qs, u"other.mp3"_qs }) {
            database.executeUpdate(Statements::insertFavorite, { name });
            database.executeUpdate(Statements::insertSongIntoPlaylist, { name, qint64(1) });
        }
        database.close();
    }
    qint64 rows(const char* table, const QString& name)
    {
        Database database(library.globalDbPath());
        database.open();
        qint64 count = -1;
        {
            auto result = database.executeQuery(
                (QByteArray("SELECT count(*) AS n FROM ") + table + " WHERE name = ?").constData(), { name });
            // The count stays -1 when the query fails or returns no row.
            if (result && result->next())
                count = result->longForColumn("n");
        }
        database.close();
        return count;
    }

    LibraryHome library;
};

TEST_F(TransferDeleteTest, DeletesTheSongOnViewAndItsRowsWithTheLastFileOfItsName)
{
    write(u"s.mp3"_qs, "top");
    write(u"Rock/s.mp3"_qs, "inner");

    // Deleting the Rock copy removes only that file. The database rows stay because a file named
    // s.mp3 still exists in the top folder, and the deletion queues one reload.
    model.deleteSong(songInfoModel::init(transfer + u"/Rock/s.mp3"_qs));
    EXPECT_FALSE(QFile::exists(transfer + u"/Rock/s.mp3"_qs));
    EXPECT_TRUE(QFile::exists(transfer + u"/s.mp3"_qs)) << "a namesake in the Transfer folder stays";
    EXPECT_EQ(rows("Favorite", u"s.mp3"_qs), 1) << "the namesake keeps the name's favourite";
    EXPECT_EQ(rows("Songs", u"s.mp3"_qs), 1);
    ASSERT_EQ(scans.tasks.size(), 1) << "the list reloads";
    scans.run(0);
    EXPECT_EQ(titles(model.songs()), QStringList { u"s.mp3"_qs });

    // Deleting the last file named s.mp3 removes the rows for that name, while other.mp3's rows
    // are untouched.
    model.deleteSong(songInfoModel::init(transfer + u"/s.mp3"_qs));
    EXPECT_EQ(rows("Favorite", u"s.mp3"_qs), 0);
    EXPECT_EQ(rows("Songs", u"s.mp3"_qs), 0);
    EXPECT_EQ(rows("Favorite", u"other.mp3"_qs), 1);
    EXPECT_EQ(rows("Songs", u"other.mp3"_qs), 1);
}

// The swipes on a folder row, with a player to start.
class TransferFolderSwipeTest : public TransferViewModelTest {
protected:
    // Empty holds only a non-audio file. The queue starts with the title "Before", so a swipe that
    // plays nothing leaves that title in place.
    void SetUp() override
    {
        TransferViewModelTest::SetUp();
        write(u"Rock/x.mp3"_qs);
        write(u"Empty/notes.txt"_qs);
        PlayerEnvironment::shared().startQueue({ songInfoModel::init(transfer + u"/Rock/x.mp3"_qs) }, u"Before"_qs, 0);
    }

    LibraryHome library;
};

TEST_F(TransferFolderSwipeTest, ActOnTheFolderScannedWhenAskedAndNotOnAFolderWithoutSongs)
{
    // Each case gives the folder, the swipe to call, the queue title expected afterwards and
    // whether a playlist target is expected.
    struct Case {
        const char* folder;
        void (TransferViewModel::*swipe)(const QString&);
        QString queueTitle;
        bool playlistSheet;
    };
    // Order matters: adding Rock to a playlist runs while the queue is still "Before", and only
    // the last case replaces the queue with Rock's songs.
    const Case cases[] = {
        { "Empty", &TransferViewModel::playFolder, u"Before"_qs, false },
        { "Empty", &TransferViewModel::addFolderToPlaylist, u"Before"_qs, false },
        { "Rock", &TransferViewModel::addFolderToPlaylist, u"Before"_qs, true },
        { "Rock", &TransferViewModel::playFolder, u"Rock"_qs, false },
    };
    // Written after the listing, before the swipe: only a fresh scan finds it.
    write(u"Rock/z.mp3"_qs);
    for (const Case& swipe : cases) {
        SCOPED_TRACE(swipe.folder);
        // Clearing the target and the tasks before each swipe lets every case expect exactly one
        // fresh scan at index 0.
        model.actions()->clearPlaylistTarget();
        scans.tasks.clear();
        (model.*swipe.swipe)(QString::fromUtf8(swipe.folder));
        ASSERT_EQ(scans.tasks.size(), 1);
        scans.run(0);
        EXPECT_EQ(PlayerEnvironment::shared().playlistTitle(), swipe.queueTitle);
        ASSERT_EQ(model.actions()->playlistTarget().has_value(), swipe.playlistSheet);
        if (swipe.playlistSheet) {
            EXPECT_EQ(titles(model.actions()->playlistTarget()->songs), QStringList({ u"x.mp3"_qs, u"z.mp3"_qs }));
        }
    }
    // The queue holds z.mp3, which was written after the listing, so playFolder used its own scan.
    EXPECT_EQ(titles(PlayerEnvironment::shared().queue()), QStringList({ u"x.mp3"_qs, u"z.mp3"_qs }));
}

} // namespace

/*
 * Tests GoogleDriveService against FakeGoogleServer, checking paged file listing, listing failures
 * and media downloads. SetUp installs ManualClock and MemoryTokenStore as shared instances, stores
 * a Google token that expires an hour after the clock's time, and connects the service through the
 * sign-in client's session. TearDown clears those shared instances. Listing collects what the
 * completion reports and counts how often it is called, so the tests can check that each request
 * gets exactly one answer.
 */
#include "platform/cloud/GoogleDriveService.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Clock.h"
#include "support/FakeGoogleServer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Builds a listing body; for example page(file("a"), "p2") gives
// {"files":[...],"nextPageToken":"p2"}, and the token key is left out when the token is empty.
QByteArray page(const QByteArray& files, const QByteArray& nextPageToken = {})
{
    return R"({"files":[)" + files + "]"
        + (nextPageToken.isEmpty() ? QByteArray() : R"(,"nextPageToken":")" + nextPageToken + '"') + "}";
}

QByteArray file(const QByteArray& id)
{
    return R"({"id":")" + id + R"(","name":")" + id + R"(.mp3","mimeType":"audio/mpeg","size":"10"})";
}

// Stores the latest completion's arguments; answers counts the calls.
struct Listing {
    bool arrived = false;
    int answers = 0;
    std::optional<QList<DriveFile>> files;
    std::optional<QString> error;

    GoogleDriveService::ListCompletion completion()
    {
        // The lambda captures this, so the Listing must stay alive until the answer arrives, which
        // list() waits for.
        return [this](std::optional<QList<DriveFile>> f, std::optional<QString> e) {
            ++answers;
            arrived = true;
            files = std::move(f);
            error = std::move(e);
        };
    }
};

// A signed-in Google user whose Drive is the fake server.
class DriveService : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setShared(&clock);
        TokenStore::setShared(&store);
        store.write("google",
            R"({"access_token":"token-1","refresh_token":"refresh-1","expires_at":)"
                + QString::number(clock.now().addSecs(3600).toSecsSinceEpoch()) + "}");
        service.setAuthorizer(&google.session());
        // Page following is on for every test unless the test turns it off.
        service.setShouldFetchNextPages(true);
    }
    void TearDown() override
    {
        TokenStore::setShared(nullptr);
        Clock::setShared(nullptr);
    }
    void list(Listing& listing)
    {
        // The fake records the query, the fields and the page token of each request in calls().
        service.executeFilesList({ "'root' in parents", "files(id,name),nextPageToken" }, listing.completion());
        // qWaitFor runs the event loop until the completion fires; on a timeout only this helper
        // returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return listing.arrived; }));
    }

    TempHome home;
    ManualClock clock;
    FakeGoogleServer fake;
    MemoryTokenStore store;
    GoogleSignInClient google;
    GoogleDriveService service;
};
} // namespace

TEST_F(DriveService, FollowsEveryPageAndAnswersOnce)
{
    // Page tokens are opaque: "+", "/" and "=" must reach the server as themselves.
    fake.listFiles = [](const HttpRequest& r) {
        const QString token = formValue(r.query, "pageToken");
        if (token == "<none>")
            return jsonResponse(200, page(file("a") + "," + file("b"), "p2+x/y=="));
        if (token == "p2+x/y==")
            return jsonResponse(200, page(file("c"), "p3 +/"));
        if (token == "p3 +/")
            return jsonResponse(200, page(R"({"id":"d","size":12345678901})"));
        return jsonResponse(400, R"({"error":"bad token"})");
    };
    Listing listing;
    list(listing);
    ASSERT_TRUE(listing.files) << listing.error.value_or("").toStdString();
    QStringList ids;
    for (const DriveFile& f : *listing.files)
        ids << f.id.value_or("-");
    EXPECT_EQ(ids, QStringList({ "a", "b", "c", "d" }));
    EXPECT_EQ(listing.files->first().name, "a.mp3");
    EXPECT_EQ(listing.files->first().mimeType, "audio/mpeg");
    EXPECT_EQ(listing.files->first().size, 10);
    EXPECT_EQ(listing.files->last().name, std::nullopt);
    EXPECT_EQ(listing.files->last().size, 12345678901);
    EXPECT_EQ(fake.calls(),
        QStringList({ "list:'root' in parents|files(id,name),nextPageToken|<none>",
            "list:'root' in parents|files(id,name),nextPageToken|p2+x/y==",
            "list:'root' in parents|files(id,name),nextPageToken|p3 +/" }));
    // Every request is answered: a second answer could only be waiting in the event queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(listing.answers, 1);
}

TEST_F(DriveService, AFailedPageFailsTheWholeListing)
{
    fake.listFiles = [](const HttpRequest& r) {
        if (formValue(r.query, "pageToken") == "<none>")
            return jsonResponse(200, page(file("a"), "p2"));
        // Every request after the first gets a 500 error.
        return jsonResponse(500, R"({"error":"backend"})");
    };
    Listing listing;
    list(listing);
    EXPECT_EQ(listing.files, std::nullopt);
    EXPECT_EQ(listing.error, "Google Drive could not answer (error 500). Please try again later.");
    EXPECT_EQ(listing.answers, 1);

    // So does a page that is no listing.
    for (const QByteArray& body : { QByteArray("{not json"), QByteArray("[]"), QByteArray(R"({"files":{}})"),
             QByteArray(R"({"nextPageToken":"p3"})") }) {
        SCOPED_TRACE(body.toStdString());
        fake.listFiles = [body](const HttpRequest& r) {
            return formValue(r.query, "pageToken") == "<none>" ? jsonResponse(200, page(file("a"), "p2"))
                                                               : jsonResponse(200, body);
        };
        Listing unreadable;
        list(unreadable);
        EXPECT_EQ(unreadable.files, std::nullopt);
        EXPECT_EQ(unreadable.error, "Google Drive sent a listing that could not be read.");
    }

    // Without page following only the first page is asked for.
    service.setShouldFetchNextPages(false);
    Listing first;
    list(first);
    ASSERT_TRUE(first.files);
    EXPECT_EQ(first.files->size(), 1);
}

TEST_F(DriveService, DownloadsMediaIntoPlaceOnlyWhenWhole)
{
    const QString destination = home.path() + "/song.mp3";
    // 200,000 bytes, so the download spans several progress reports.
    const QByteArray body(200'000, 'x');
    fake.files["id/1"] = [&](const HttpRequest&) { return HttpResponse::text(200, body); };
    bool done = false;
    bool succeeded = false;
    qint64 lastReceived = 0;
    // The download is tied to this owner; the last case resets it partway through.
    auto owner = std::make_shared<int>();
    // Resets done before each call and reports whether the completion arrived in time.
    const auto download = [&](const QString& id) {
        done = false;
        service.downloadMedia(
            id, body.size(), destination, owner, [&](qint64 received) { lastReceived = received; },
            [&](bool ok) {
                done = true;
                succeeded = ok;
            });
        return QTest::qWaitFor([&] { return done; });
    };

    ASSERT_TRUE(download("id/1"));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(lastReceived, body.size());
    QFile saved(destination);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), body);
    // The "/" in the id reaches the server escaped as %2F.
    EXPECT_EQ(fake.calls().last(), "get:id%2F1?alt=media");

    // A missing file, or a redirect that is not followed to a body, leaves what was there.
    fake.files["moved"] = [](const HttpRequest&) { return HttpResponse::text(304, ""); };
    for (const QString id : { "missing", "moved" }) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(download(id));
        EXPECT_FALSE(succeeded);
        // Matching "song.mp3*" would also catch any partial file left next to the destination;
        // only the earlier whole file may remain, and it keeps its size.
        EXPECT_EQ(QDir(home.path()).entryList({ "song.mp3*" }, QDir::Files), QStringList({ "song.mp3" }));
        EXPECT_EQ(QFileInfo(destination).size(), body.size());
    }

    // A download whose owner has gone puts nothing in place.
    QFile::remove(destination);
    done = false;
    service.downloadMedia(
        "id/1", body.size(), destination, owner, [&](qint64) { owner.reset(); },
        [&](bool ok) {
            done = true;
            succeeded = ok;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(QDir(home.path()).entryList({ "song.mp3*" }, QDir::Files), QStringList());
}

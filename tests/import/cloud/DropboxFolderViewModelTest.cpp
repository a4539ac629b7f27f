/*
 * Tests the Dropbox folder view model against a fake Dropbox server, with a manual clock and
 * scheduler standing in for time. The tests cover which entries a listing keeps, paging, how
 * failures read on screen, an asked rate-limit pause, token refresh, time-outs, downloads into the
 * transfer folder, which names are refused, and waiting on sign-in notifications. The fixture
 * makes its clock, scheduler, token store and clients manager the shared ones, and TearDown clears
 * them again. Each change to the stored "dropbox" record is followed by installManager, which
 * builds a new clients manager and makes it the shared one; signIn does both steps.
 */
#include "import/cloud/DropboxFolderViewModel.h"
#include "import/cloud/CloudDownloads.h"
#include "import/cloud/DropboxAuth.h"
#include "platform/cloud/DropboxClientsManager.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/ApplicationStateMonitor.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "store/TransferFolder.h"
#include "support/ConsoleCapture.h"
#include "support/FakeDropboxServer.h"
#include "support/HeldAnswers.h"
#include "support/SongNameCases.h"
#include "support/StreamedAnswer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Wraps comma-joined entry objects in a single page with has_more false, so the model asks for no
// further page; an empty argument gives an empty entries array.
QByteArray listing(const QByteArray& entries)
{
    return R"({"entries":[)" + entries + R"(],"cursor":"c1","has_more":false})";
}

// The path is "/music/" plus the lowercased name, so file("Song.MP3") gives path_lower
// "/music/song.mp3" while the name keeps its case.
QByteArray file(const QByteArray& name)
{
    return R"({".tag":"file","name":")" + name + R"(","path_lower":"/music/)" + name.toLower() + R"("})";
}

// Same shape as file() but tagged as a folder, which the listing keeps whatever its name.
QByteArray folder(const QByteArray& name)
{
    return R"({".tag":"folder","name":")" + name + R"(","path_lower":"/music/)" + name.toLower() + R"("})";
}

// Names in the model's own order, so a comparison also checks that the listing order is kept.
QStringList namesOf(const QList<DropboxEntry>& entries)
{
    QStringList names;
    for (const DropboxEntry& entry : entries)
        names << entry.name;
    return names;
}

// A signed-in Dropbox account whose API is the fake server.
class DropboxFolder : public ::testing::Test {
protected:
    // The clock and the token store must be shared before signIn, since the expiry is taken from
    // clock.now() and the record is written to the store. Four hours left is far from the
    // one-minute refresh margin that the token test depends on.
    void SetUp() override
    {
        Clock::setShared(&clock);
        Scheduler::setShared(&scheduler);
        TokenStore::setShared(&store);
        signIn("token-1", clock.now().addSecs(4 * 3600));
    }
    // The shared pointers point at fixture members that die with the fixture, so each is reset
    // here before that happens.
    void TearDown() override
    {
        DropboxClientsManager::setShared(nullptr);
        TokenStore::setShared(nullptr);
        Scheduler::setShared(nullptr);
        Clock::setShared(nullptr);
    }

    // expires_at is stored as whole seconds since the epoch; the refresh token is always
    // "refresh-1".
    void signIn(const QByteArray& token, const QDateTime& expiresAt)
    {
        store.write("dropbox",
            R"({"access_token":")" + token + R"(","refresh_token":"refresh-1","expires_at":)"
                + QString::number(expiresAt.toSecsSinceEpoch()) + "}");
        installManager();
    }
    // Every call replaces the previous manager, so the model built next sees the store as it
    // stands at that moment.
    void installManager()
    {
        manager = std::make_unique<DropboxClientsManager>();
        manager->setupWithAppKey("appkey123");
        DropboxClientsManager::setShared(manager.get());
    }
    // qWaitFor runs the event loop, which lets the fake's answers arrive until isLoading turns
    // false or the wait gives up.
    void loadAndWait(DropboxFolderViewModel& model)
    {
        model.load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    }
    // value() throws if there is no transfer folder path, which fails the test.
    QString transfer() const { return FileManager::transferFolderPath().value(); }
    // Hidden entries are listed as well, so a leftover temporary file would show up in the
    // comparison.
    QStringList transferContents() const
    {
        return QDir(transfer()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The temporary home is declared first, so the transfer folder lies inside it and is removed
    // with it.
    TempHome home;
    ManualClock clock;
    // The scheduler reads the manual clock, so its timers move only when the test advances that
    // clock.
    ManualScheduler scheduler { &clock };
    FakeDropboxServer fake;
    HeldAnswers held;
    MemoryTokenStore store;
    std::unique_ptr<DropboxClientsManager> manager;
};
} // namespace

TEST_F(DropboxFolder, ListingKeepsFoldersAndCloudAudioFilesInTheirOrder)
{
    struct Case {
        QByteArray entries;
        QStringList kept;
    };
    // In the first case "mp3" without a dot, notes.txt and the deleted entry are dropped, while
    // ".mp3", "a/b.mp3", ogg and wma files and the folder are kept. The last case, an empty
    // listing, gives no entries and no error.
    const Case cases[] = {
        { file("Song.MP3") + "," + file("b.flac") + "," + file("notes.txt") + "," + folder("Live") + "," + file("mp3")
                + "," + file(".mp3") + "," + file("x.ogg") + "," + file("y.wma") + "," + file("a/b.mp3")
                + R"(,{".tag":"deleted","name":"gone.mp3","path_lower":"/music/gone.mp3"})",
            { "Song.MP3", "b.flac", "Live", ".mp3", "x.ogg", "y.wma", "a/b.mp3" } },
        { file("notes.txt") + "," + file("cover.jpg"), {} },
        { "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.toStdString());
        // The handler captures the case by reference, so each pass answers with that pass's
        // listing.
        fake.listFolder = [&](const HttpRequest&) { return jsonResponse(200, listing(c.entries)); };
        DropboxFolderViewModel model("/music");
        loadAndWait(model);
        EXPECT_EQ(namesOf(model.entries()), c.kept);
        EXPECT_EQ(model.errorMessage(), std::nullopt);
        EXPECT_FALSE(model.isWaitingForAuth());
    }
    // The root lists with the empty path.
    DropboxFolderViewModel root("");
    loadAndWait(root);
    EXPECT_EQ(fake.calls().last(),
        R"(list:{"include_deleted":false,"include_has_explicit_shared_members":false,"include_media_info":false,)"
        R"("include_mounted_folders":true,"include_non_downloadable_files":true,"path":"","recursive":false})");
    // Three cases plus the root listing make four list calls.
    EXPECT_EQ(fake.calls().filter("list:").size(), 4);
}

TEST_F(DropboxFolder, AFailedListingShowsTheClientsDescriptionWithRetry)
{
    struct Case {
        int status;
        QByteArray body;
        QString message;
    };
    // Every 200 answer whose body is not a well-formed listing ends with this same sentence.
    const QString unreadable = "Failed to load files: Dropbox sent a listing that could not be read.";
    // A 409 shows the service's error_summary word for word after the prefix; the other statuses
    // get a fixed sentence each.
    const Case cases[] = {
        { 409, R"({"error_summary":"path/not_found/..","error":{".tag":"path"}})",
            "Failed to load files: path/not_found/.." },
        // The service's own body goes to the console; the screen says what happened in a sentence.
        { 500, "boom", "Failed to load files: Dropbox could not answer (error 500). Please try again later." },
        { 503, R"({"error_summary":"unavailable"})",
            "Failed to load files: Dropbox is unavailable right now. Please try again later." },
        { 429, R"({"error_summary":"too_many_requests/.."})",
            "Failed to load files: Dropbox has had too many requests. Please try again later." },
        // A body that is no listing is a failure, not an empty folder.
        { 200, "{not json", unreadable },
        { 200, "[]", unreadable },
        { 200, R"({"cursor":"c1"})", unreadable },
        { 200, R"({"entries":{}})", unreadable },
        { 200, R"({"entries":[7]})", unreadable },
        { 200, R"({"entries":[{"name":"a.mp3"}]})", unreadable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        fake.listFolder = [&](const HttpRequest&) { return jsonResponse(c.status, c.body); };
        DropboxFolderViewModel model("/music");
        loadAndWait(model);
        EXPECT_EQ(model.errorMessage(), c.message);
        EXPECT_TRUE(model.entries().isEmpty());
        // The account is signed in, so the button offers Retry and not Connect Dropbox.
        EXPECT_EQ(model.errorButtonTitle(), "Retry");
    }
}

TEST_F(DropboxFolder, ListsEveryPageOfAFolder)
{
    // The first page has has_more true with cursor "c1"; nextPages maps each cursor to the body
    // that continuing from it returns.
    fake.listFolder = [](const HttpRequest&) {
        return jsonResponse(200, R"({"entries":[)" + file("1.mp3") + R"(],"cursor":"c1","has_more":true})");
    };
    fake.nextPages = {
        { "c1", R"({"entries":[)" + file("2.mp3") + "," + folder("Live") + R"(],"cursor":"c2","has_more":true})" },
        { "c2", R"({"entries":[)" + file("3.mp3") + R"(],"cursor":"c3","has_more":false})" },
    };
    DropboxFolderViewModel model("/music");
    loadAndWait(model);
    EXPECT_EQ(namesOf(model.entries()), QStringList({ "1.mp3", "2.mp3", "Live", "3.mp3" }));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // One list call plus two continue calls, one each for "c1" and "c2".
    EXPECT_EQ(fake.calls().filter(QRegularExpression("^(list|continue):")).size(), 3);
    EXPECT_EQ(fake.calls().filter("continue:"), QStringList({ "continue:c1", "continue:c2" }));

    // A page that cannot be read, or a cursor Dropbox no longer knows, fails the whole listing.
    fake.nextPages["c2"] = "{not json";
    // The same model loads again; the first two pages were fine, but the failed third page still
    // leaves no entries at all.
    loadAndWait(model);
    EXPECT_TRUE(model.entries().isEmpty());
    EXPECT_EQ(model.errorMessage(), "Failed to load files: Dropbox sent a listing that could not be read.");
    // With "c2" gone the fake answers that cursor with a reset error, whose summary the screen
    // shows.
    fake.nextPages.remove("c2");
    loadAndWait(model);
    EXPECT_EQ(model.errorMessage(), "Failed to load files: reset/..");
}

TEST_F(DropboxFolder, ARetryBeforeTheAskedPauseEndsSaysSoWithoutAsking)
{
    ConsoleCapture console;
    // The fake answers 429 and asks for a pause of 30 seconds.
    fake.listFolder = [](const HttpRequest&) { return dropboxTooManyRequests(30); };
    DropboxFolderViewModel model("/music");
    loadAndWait(model);
    EXPECT_EQ(model.errorMessage(), "Failed to load files: Dropbox has had too many requests. Please try again later.");
    // The service's own words stay on the console.
    EXPECT_TRUE(console.lines.join('\n').contains("[Dropbox] HTTP 429: {\"error_summary\":\"too_many_requests/..\""))
        << console.lines.join('\n').toStdString();

    fake.listFolder = [](const HttpRequest&) { return jsonResponse(200, listing(file("a.mp3"))); };
    // After 10 of the 30 seconds, 20 remain; the retry goes nowhere and the message names those 20
    // seconds.
    clock.advance(std::chrono::seconds(10));
    const int asked = fake.calls().size();
    model.retryOrConnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(model.errorMessage(), "Failed to load files: Dropbox asked for a pause. Please try again in 20 seconds.");
    EXPECT_EQ(model.errorButtonTitle(), "Retry");
    // The call count is unchanged, so the retry never reached the server.
    EXPECT_EQ(fake.calls().size(), asked);

    // 10 + 20 = 30 seconds have now passed, so the pause is over and the listing goes out.
    clock.advance(std::chrono::seconds(20));
    model.retryOrConnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(namesOf(model.entries()), QStringList({ "a.mp3" }));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
}

TEST_F(DropboxFolder, AnExpiredTokenIsRefreshedOnceAndTheCallGoesOut)
{
    struct Case {
        const char* name;
        QByteArray storedToken;
        qint64 expiresInSeconds;
        QStringList calls;
    };
    const Case cases[] = {
        // Dropbox refused the token although it had time left: refreshed after the 401, retried.
        { "answered 401", "token-0", 4 * 3600, { "list:", "token:refresh_token", "list:" } },
        // Less than a minute left: refreshed before the call.
        { "about to expire", "token-0", 30, { "token:refresh_token", "list:" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.listFolder = [](const HttpRequest&) { return jsonResponse(200, listing(file("a.mp3"))); };
        // The fake accepts only "token-1" and hands out "token-2" on refresh, while the stored
        // token is "token-0".
        fake.currentToken = "token-1";
        fake.setNextToken("token-2");
        signIn(c.storedToken, clock.now().addSecs(c.expiresInSeconds));
        const int before = fake.calls().size();
        DropboxFolderViewModel model("/music");
        loadAndWait(model);
        // Only the calls made during this case are compared.
        QStringList calls = fake.calls().mid(before);
        // Each call is cut down to its kind, and for token calls the grant after the first colon
        // is kept: "list:{...}" becomes "list:", while "token:refresh_token" stays as it is.
        for (QString& call : calls)
            call = call.section(':', 0, 0) + ":" + (call.startsWith("token") ? call.section(':', 1) : "");
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(namesOf(model.entries()), QStringList({ "a.mp3" }));
        // The refreshed token is written back to the stored record.
        EXPECT_TRUE(store.read("dropbox").value_or("").contains("token-2"));
    }
}

TEST_F(DropboxFolder, AListingHeldForAMinuteFailsAsTimedOut)
{
    // held.route holds the fake's answer back, so the listing is still pending when the time limit
    // comes.
    fake.listFolder = held.route([](const HttpRequest&) { return jsonResponse(200, listing(file("late.mp3"))); });
    DropboxFolderViewModel model("/music");
    model.load();
    ASSERT_TRUE(endsAtTheTimeLimit(held, scheduler, [&] { return !model.isLoading(); }));
    // The late answer never reaches the screen; the load ends as a time-out with Retry.
    EXPECT_EQ(model.errorMessage(), "Failed to load files: The request timed out.");
    EXPECT_EQ(model.errorButtonTitle(), "Retry");
}

TEST_F(DropboxFolder, ATokenAnswerThatCannotBeReadFailsTheListing)
{
    // A token endpoint of its own, since the fake's answers good tokens.
    HttpServer tokens;
    // Captured by reference, so each pass of the loop changes what the token endpoint answers.
    QByteArray answer;
    tokens.addHandler("/token", [&](const HttpRequest&) { return jsonResponse(200, answer); });
    ASSERT_TRUE(tokens.start(QHostAddress::LocalHost, 0));
    // The port is chosen by the system (0 was asked for), and this variable points token requests
    // at that local endpoint.
    qputenv(
        "TUNEVALE_DROPBOX_TOKEN_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(tokens.port()) + "/token");
    fake.listFolder = [](const HttpRequest&) { return jsonResponse(200, listing(file("a.mp3"))); };
    // The three bodies are not JSON, JSON that is not an object, and an object without an access
    // token.
    for (const QByteArray& body :
        { QByteArray("{not json"), QByteArray("[]"), QByteArray(R"({"token_type":"bearer"})") }) {
        SCOPED_TRACE(body.toStdString());
        answer = body;
        // Less than a minute left: the token is refreshed first.
        signIn("token-1", clock.now().addSecs(30));
        DropboxFolderViewModel model("/music");
        loadAndWait(model);
        EXPECT_EQ(model.errorMessage(), "Failed to load files: The token answer could not be read.");
    }
    // A refresh that fails stops the load before any listing request is sent.
    EXPECT_TRUE(fake.calls().filter("list:").isEmpty());
}

TEST(DropboxDownloadProgress, ShowsTheTruncatedWholePercentage)
{
    // The percentage is truncated, not rounded: 0.4999998 gives 49 and one third gives 33.
    const std::pair<double, QString> cases[] = {
        { 0, "0% Complete" },
        { 0.4999998, "49% Complete" },
        { 1.0 / 3.0, "33% Complete" },
        { 1, "100% Complete" },
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(downloadProgressText(fraction), text) << fraction;
}

TEST_F(DropboxFolder, DownloadsIntoTheTransferFolderWithProgressAndAnEscapedPath)
{
    // A 96 KiB body of 'x', compared byte for byte with the written file afterwards.
    const QByteArray body(96 * 1024, 'x');
    fake.listFolder = [](const HttpRequest&) { return jsonResponse(200, listing(file("Café.mp3"))); };
    fake.download = [&](const HttpRequest&) { return HttpResponse::text(200, body); };
    DropboxFolderViewModel model("/music");
    loadAndWait(model);
    QStringList progress;
    QObject::connect(&model, &DropboxFolderViewModel::downloadProgressTextChanged,
        [&] { progress << model.downloadProgressText().value("Café.mp3", "<none>").toString(); });
    EXPECT_FALSE(model.isAlreadyDownloaded("Café.mp3"));

    model.download(QStringLiteral("Café.mp3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));

    EXPECT_EQ(fake.calls().last(), R"(download:{"path":"/music/caf\u00e9.mp3"})");
    EXPECT_EQ(progress.first(), "0% Complete");
    EXPECT_EQ(progress.last(), "<none>");
    EXPECT_TRUE(progress.contains("100% Complete")) << progress.join(',').toStdString();
    QFile written(transfer() + "/Café.mp3");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), body);
    EXPECT_TRUE(model.isAlreadyDownloaded("Café.mp3"));
    EXPECT_EQ(transferContents(), QStringList({ "Café.mp3" }));
}

TEST_F(DropboxFolder, ADownloadThatIsNotTheWholeFileLeavesTheFolderAsItWas)
{
    struct Case {
        std::string name;
        std::function<HttpResponse()> answer;
        bool written;
    };
    // Both answers fail, so the old copy must keep its "old" content.
    std::vector<Case> cases = {
        { "refused", [] { return jsonResponse(409, R"({"error_summary":"path/not_found/"})"); }, false },
        { "server error", [] { return HttpResponse::text(503, "try later"); }, false },
    };
    // The content endpoint tells the file's size in a header, also for a body in chunks.
    for (const BodyLengthCase& c : bodyLengthCases) {
        // Each shared body-length case is turned into a download answer; those not marked as
        // failures are expected to replace the file.
        cases.push_back({ c.name,
            [c] {
                HttpResponse response = streamedAnswer(c);
                // The header states the file's size whether the body comes whole or in chunks.
                response.headers.append(HttpHeader {
                    "Dropbox-API-Result", R"({"name":"Old.mp3","size":)" + QByteArray::number(statedFileSize) + "}" });
                return response;
            },
            !c.failure });
    }
    fake.listFolder = [](const HttpRequest&) { return jsonResponse(200, listing(file("Old.mp3"))); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy under the same name, holding "old", exists before every case.
        QFile old(transfer() + "/Old.mp3");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
        old.close();
        fake.download = [&](const HttpRequest&) { return c.answer(); };
        DropboxFolderViewModel model("/music");
        loadAndWait(model);

        model.download(QStringLiteral("Old.mp3"));
        // 0% shows at once when download() returns, before any answer arrives.
        EXPECT_EQ(model.downloadProgressText().value("Old.mp3"), "0% Complete");
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));

        EXPECT_EQ(transferContents(), QStringList({ "Old.mp3" }));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        // On success the file holds the stated number of 'n' bytes; otherwise it still reads
        // "old".
        EXPECT_EQ(old.readAll(), c.written ? QByteArray(statedFileSize, 'n') : QByteArray("old"));
        old.close();
    }
}

TEST_F(DropboxFolder, UnsafeNamesAndEntriesWithoutAPathAreNotDownloaded)
{
    // An entry with no path_lower at all.
    const QByteArray entries = R"({".tag":"file","name":"nopath.mp3"})";
    fake.listFolder = [&](const HttpRequest&) { return jsonResponse(200, listing(entries)); };
    DropboxFolderViewModel model("/music");
    loadAndWait(model);
    for (const DropboxEntry& entry : model.entries())
        model.download(entry);
    // ".." and an empty name are refused even though each has a path.
    model.download(DropboxEntry { DropboxEntry::Kind::File, "..", "/music/.." });
    model.download(DropboxEntry { DropboxEntry::Kind::File, "", "/music/" });
    // Nothing was started, so there is no progress entry and no download call.
    EXPECT_TRUE(model.downloadProgressText().isEmpty());
    EXPECT_TRUE(fake.calls().filter("download:").isEmpty());
}

TEST_F(DropboxFolder, NamesThatHideOrMisleadAreNotDownloaded)
{
    fake.listFolder = [&](const HttpRequest&) { return jsonResponse(200, listing(file("Song.mp3"))); };
    DropboxFolderViewModel model("/music");
    loadAndWait(model);
    // A case with a stored name should be downloadable; the others are each tried and must be
    // refused.
    for (const SongNameCase& c : songNameCases()) {
        EXPECT_EQ(isDownloadableName(c.name), c.stored.has_value()) << c.situation.toStdString();
        if (!c.stored)
            model.download(DropboxEntry { DropboxEntry::Kind::File, c.name, "/music/x.mp3" });
    }
    EXPECT_TRUE(model.downloadProgressText().isEmpty());
    EXPECT_TRUE(fake.calls().filter("download:").isEmpty());
    // The transfer folder stays empty, with no hidden or partial files.
    EXPECT_EQ(transferContents(), QStringList());
}

TEST_F(DropboxFolder, ADownloadOutlivesItsScreen)
{
    fake.listFolder = [](const HttpRequest&) { return jsonResponse(200, listing(file("Late.mp3"))); };
    fake.download = [](const HttpRequest&) { return HttpResponse::text(200, "late"); };
    auto model = std::make_unique<DropboxFolderViewModel>("/music");
    loadAndWait(*model);
    model->download(QStringLiteral("Late.mp3"));
    // The model is destroyed while its download is in flight, yet the file still arrives.
    model.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(transfer() + "/Late.mp3"); }));
    EXPECT_EQ(transferContents(), QStringList({ "Late.mp3" }));
}

TEST_F(DropboxFolder, WaitsForASignInAndEndsByItsOutcome)
{
    // No stored account, so a new manager has nothing to sign in with.
    store.remove("dropbox");
    installManager();
    auto& center = NotificationCenter::defaultCenter();
    DropboxFolderViewModel model("");
    fake.listFolder = [](const HttpRequest&) { return jsonResponse(200, listing(folder("Live"))); };

    // Loading without an account waits for sign-in and makes no request.
    model.load();
    EXPECT_TRUE(model.isWaitingForAuth());
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(fake.calls().isEmpty());

    // A failure notification without a payload ends the wait with the default sentence.
    center.post(dropboxLoginFailedNotification);
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.isWaitingForAuth());
    EXPECT_EQ(model.errorMessage(), "Dropbox login was not completed.");
    EXPECT_EQ(model.errorButtonTitle(), "Connect Dropbox");
    // A payload given with the notification replaces the sentence.
    center.post(dropboxLoginFailedNotification, QString("Try later"));
    EXPECT_EQ(model.errorMessage(), "Try later");

    // "Connect Dropbox" waits again; the app becoming active ends a wait only once an account is
    // signed in.
    model.retryOrConnect();
    // Still no account, so becoming active leaves the wait as it is.
    center.post(ApplicationNotification::didBecomeActive);
    EXPECT_TRUE(model.isWaitingForAuth());
    signIn("token-1", clock.now().addSecs(3600));
    center.post(ApplicationNotification::didBecomeActive);
    EXPECT_FALSE(model.isWaitingForAuth());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(namesOf(model.entries()), QStringList({ "Live" }));

    // A success notification starts a new listing even though one has already loaded, hence two
    // list calls.
    center.post(dropboxLoginSuccessNotification);
    EXPECT_TRUE(model.isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(fake.calls().filter("list:").size(), 2);
}

TEST_F(DropboxFolder, AFailedSignInStaysWhateverTheOrderUntilTheScreenSignsInAgain)
{
    auto& center = NotificationCenter::defaultCenter();
    // The failure arrives either before the first load or while the model waits; the outcome must
    // be the same.
    for (const bool failsBeforeTheScreenAppears : { true, false }) {
        SCOPED_TRACE(failsBeforeTheScreenAppears ? "failed before the screen appeared" : "failed while it waited");
        store.remove("dropbox");
        installManager();
        DropboxFolderViewModel model("");
        if (!failsBeforeTheScreenAppears) {
            model.load();
            EXPECT_TRUE(model.isWaitingForAuth());
        }
        center.post(dropboxLoginFailedNotification);

        // The screen appears, or appears again: nothing is signing in, so nothing to wait for.
        model.load();
        EXPECT_FALSE(model.isWaitingForAuth());
        EXPECT_FALSE(model.isLoading());
        EXPECT_EQ(model.errorMessage(), "Dropbox login was not completed.");
        EXPECT_EQ(model.errorButtonTitle(), "Connect Dropbox");

        model.retryOrConnect();
        EXPECT_TRUE(model.isWaitingForAuth());
        EXPECT_TRUE(model.isLoading());
        EXPECT_EQ(model.errorMessage(), std::nullopt);
    }
    // No pass of the loop ever reached the server.
    EXPECT_TRUE(fake.calls().isEmpty());
}

TEST_F(DropboxFolder, TheErrorButtonFollowsTheAccountWhileTheErrorShows)
{
    store.remove("dropbox");
    installManager();
    DropboxFolderViewModel model("");
    model.load();
    NotificationCenter::defaultCenter().post(dropboxLoginFailedNotification);
    ASSERT_EQ(model.errorButtonTitle(), "Connect Dropbox");

    // Signed in while the app was away; the error stays, its button now lists again.
    QSignalSpy titles(&model, &DropboxFolderViewModel::errorButtonTitleChanged);
    signIn("token-1", clock.now().addSecs(3600));
    NotificationCenter::defaultCenter().post(ApplicationNotification::didBecomeActive);
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(model.errorButtonTitle(), "Retry");
    EXPECT_EQ(model.errorMessage(), "Dropbox login was not completed.");
}

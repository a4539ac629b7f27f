/*
 * Tests OneDriveFolderViewModel: listing a folder through Graph with a token from a silent
 * refresh, downloading into the transfer folder, the progress texts, timeouts, and the messages
 * shown for failures. The fixture installs a manual scheduler and a memory token store and seeds
 * one cached account, so every token comes from a refresh. The fake server is shared by the suite.
 * serveRoot and file build Graph JSON whose download addresses point back at the fake's /dl/
 * route.
 */
#include "import/cloud/OneDriveFolderViewModel.h"
#include "import/cloud/CloudDownloads.h"
#include "platform/cloud/MicrosoftIdentity.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Scheduler.h"
#include "store/TransferFolder.h"
#include "support/ConsoleCapture.h"
#include "support/FakeMicrosoftServer.h"
#include "support/HeldAnswers.h"
#include "support/RecordingUrlOpener.h"
#include "support/StreamedAnswer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {
// The Graph path for the root's children; serveRoot answers it and the listing call is checked
// against it.
const QByteArray rootPath = "/v1.0/me/drive/root/children";

// A folder of one OneDrive account that is signed in: the token comes from a refresh. The
// application is made once per process, so the tests share one server.
class OneDriveFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fakeServer = new FakeMicrosoftServer; }
    static void TearDownTestSuite() { delete fakeServer; }

    void SetUp() override
    {
        Scheduler::setShared(&scheduler);
        TokenStore::setShared(&store);
        // A cached account with a refresh token, so loading gets token-2 from a silent refresh
        // without any sign-in page.
        store.write("microsoft.accounts", R"([{"id":"me","username":"ada@example.com","refresh_token":"refresh-1"}])");
        // The transfer folder path must resolve under the temporary home, or the download tests
        // have nowhere to look.
        transfer = FileManager::transferFolderPath().value_or("");
        ASSERT_FALSE(transfer.isEmpty());
    }
    void TearDown() override
    {
        TokenStore::setShared(nullptr);
        Scheduler::setShared(nullptr);
    }

    // Lists the root with the given items; each file downloads from /dl/<id>.
    void serveRoot(const QList<QByteArray>& items, int status = 200)
    {
        fake.setRoute(rootPath, [items, status](const HttpRequest&) {
            // The status applies to the whole listing; the 403 test uses it with an empty value
            // list.
            return jsonResponse(status, R"({"value":[)" + items.join(',') + "]}");
        });
    }
    QByteArray file(const QByteArray& id, const QByteArray& name, std::optional<qint64> size = std::nullopt) const
    {
        // The size field is added only when one is given, so a file without it carries no size.
        return R"({"id":")" + id + R"(","name":")" + name + R"(","@microsoft.graph.downloadUrl":")"
            + fake.base().toUtf8() + "/dl/" + id + '"'
            + (size ? R"(,"size":)" + QByteArray::number(*size) : QByteArray()) + "}";
    }
    void loadAndWait(OneDriveFolderViewModel& model)
    {
        // load must report loading straight after the call, which shows that the listing finishes
        // later from the event loop.
        model.load(nullptr);
        EXPECT_TRUE(model.isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    }
    // Hidden files are included, so any hidden file left in the folder shows up in the
    // comparisons.
    QStringList transferFiles() const { return QDir(transfer).entryList(QDir::Files | QDir::Hidden); }

    static inline FakeMicrosoftServer* fakeServer = nullptr;
    FakeMicrosoftServer& fake = *fakeServer;
    ManualScheduler scheduler;
    HeldAnswers held;
    TempHome home;
    MemoryTokenStore store;
    ConsoleCapture console;
    QString transfer;
};
} // namespace

TEST(OneDriveRows, FolderSubtitlesAndProgressTexts)
{
    // Only a count of 1 is singular; 0 takes the plural, and an unknown count reads "Folder".
    EXPECT_EQ(folderSubtitle(1), "1 item");
    EXPECT_EQ(folderSubtitle(0), "0 items");
    EXPECT_EQ(folderSubtitle(12), "12 items");
    EXPECT_EQ(folderSubtitle(std::nullopt), "Folder");

    struct Case {
        qint64 written;
        qint64 expected;
        QString text;
    };
    // Percentages are cut down, not rounded: 2,499,999 of 5,000,000 is 49.99998%, shown as 49; 1
    // of 3 shows 33.
    const Case cases[] = {
        { 0, 5'000'000, "0% Complete" },
        { 2'499'999, 5'000'000, "49% Complete" },
        { 1, 3, "33% Complete" },
        // 0.29 × 100 is just under 29 in double precision.
        { 29, 100, "29% Complete" },
        { 5'000'000, 5'000'000, "100% Complete" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(downloadProgressText(c.written, c.expected), c.text) << c.written << " of " << c.expected;
}

TEST_F(OneDriveFolder, ListsWithTheTokenAndShowsAFailureWithItsText)
{
    serveRoot({ R"({"id":"f1","name":"One","folder":{"childCount":1}})", R"({"id":"f2","name":"None","folder":{}})",
        file("s1", "a.mp3") });
    OneDriveFolderViewModel model("root");
    loadAndWait(model);
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    const QVariantList entries = model.entriesValue();
    ASSERT_EQ(entries.size(), 3);
    // Folders sort by name, so "None" (no count, "Folder") comes before "One".
    EXPECT_EQ(entries[0].toMap().value("subtitle"), "Folder");
    EXPECT_EQ(entries[1].toMap().value("subtitle"), "1 item");
    EXPECT_EQ(entries[2].toMap().value("name"), "a.mp3");
    // The fake records each call as method, path and credential: the listing asks for $top=200
    // with the bearer token from the refresh.
    EXPECT_TRUE(fake.calls().contains("GET " + rootPath + "?$top=200 Bearer token-2"))
        << fake.calls().join('\n').toStdString();

    // A 403 listing clears the entries and shows the access-denied message.
    serveRoot({}, 403);
    loadAndWait(model);
    EXPECT_TRUE(model.entries().isEmpty());
    EXPECT_EQ(model.errorMessage(), "OneDrive access was denied. Please log out and sign in again.");
}

TEST_F(OneDriveFolder, ARefusedDownloadLeavesNothingAndKeepsTheButton)
{
    serveRoot({ file("gone", "gone.mp3"), file("ok", "ok.mp3") });
    fake.setRoute("/dl/gone", [](const HttpRequest&) { return HttpResponse::text(403, "<Error>expired</Error>"); });
    OneDriveFolderViewModel model("root");
    loadAndWait(model);

    model.download("gone");
    // Progress is keyed by file name and starts at 0% at once. It disappears when the download
    // ends, whether it succeeds or fails.
    EXPECT_EQ(model.downloadProgressText().value("gone.mp3"), "0% Complete");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    // The 403 answer leaves no file behind, not even a partial one.
    EXPECT_EQ(transferFiles(), QStringList());
    EXPECT_FALSE(model.isAlreadyDownloaded("gone.mp3"));
    EXPECT_TRUE(console.lines.contains("OneDrive download failed for gone.mp3: HTTP 403"))
        << console.lines.join('\n').toStdString();

    // An earlier copy stays as it was through an answer that breaks off; a good answer replaces it
    // and hides the button.
    QFile earlier(transfer + "/ok.mp3");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("old");
    earlier.close();
    fake.setRoute("/dl/ok", [](const HttpRequest&) { return streamedAnswer(3, true, 8 * 1024); });
    model.download("ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The earlier copy still holds its old bytes after the answer broke off.
    EXPECT_EQ(earlier.readAll(), "old");
    earlier.close();
    fake.setRoute("/dl/ok", [](const HttpRequest&) { return HttpResponse::text(200, "tune"); });
    model.download("ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    QFile stored(transfer + "/ok.mp3");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "tune");
    EXPECT_TRUE(model.isAlreadyDownloaded("ok.mp3"));
    // The download address is fetched with no Authorization header, which the fake records as "-".
    EXPECT_TRUE(fake.calls().contains("GET /dl/ok -")) << "no Authorization header";
}

TEST_F(OneDriveFolder, ADownloadThatIsNotTheWholeFileLeavesTheEarlierOneAndSaysWhy)
{
    // The listing states statedFileSize for ok.mp3. Each body-length case either logs exactly its
    // failure text and keeps the old copy, or replaces it with statedFileSize bytes of 'n'.
    serveRoot({ file("ok", "ok.mp3", statedFileSize) });
    OneDriveFolderViewModel model("root");
    loadAndWait(model);
    for (const BodyLengthCase& c : bodyLengthCases) {
        SCOPED_TRACE(c.name);
        QFile earlier(transfer + "/ok.mp3");
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        earlier.write("old");
        earlier.close();
        console.lines.clear();
        fake.setRoute("/dl/ok", [c](const HttpRequest&) { return streamedAnswer(c); });
        model.download("ok");
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
        // Only ok.mp3 is in the folder, so no partial file is left beside it.
        EXPECT_EQ(transferFiles(), QStringList({ "ok.mp3" }));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), c.failure ? QByteArray("old") : QByteArray(statedFileSize, 'n'));
        earlier.close();
        // What happened, not the status of an answer that was not the file.
        EXPECT_EQ(console.lines,
            c.failure ? QStringList({ "OneDrive download failed for ok.mp3: " + *c.failure }) : QStringList());
    }
}

TEST_F(OneDriveFolder, AListingOrDownloadHeldForAMinuteFailsAsTimedOut)
{
    // The held route keeps the listing unanswered until the manual scheduler reaches the time
    // limit; the load then ends with the timeout message.
    fake.setRoute(rootPath, held.route([](const HttpRequest&) { return jsonResponse(200, R"({"value":[]})"); }));
    OneDriveFolderViewModel model("root");
    model.load(nullptr);
    ASSERT_TRUE(endsAtTheTimeLimit(held, scheduler, [&] { return !model.isLoading(); }));
    EXPECT_EQ(model.errorMessage(), "The request timed out.");

    serveRoot({ file("late", "late.mp3") });
    loadAndWait(model);
    fake.setRoute("/dl/late", held.route([](const HttpRequest&) { return HttpResponse::text(200, "tune"); }));
    model.download("late");
    ASSERT_TRUE(held.waitForRequest());
    // Advancing the manual scheduler by requestTimeout sets off the timeout without waiting in
    // real time.
    scheduler.advance(requestTimeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    EXPECT_EQ(transferFiles(), QStringList());
    EXPECT_TRUE(console.lines.contains("OneDrive download failed for late.mp3: The request timed out."))
        << console.lines.join('\n').toStdString();
    // The server outlives this test.
    fake.setRoute("/dl/late", [](const HttpRequest&) { return HttpResponse::empty(404); });
}

TEST_F(OneDriveFolder, DownloadsRunSideBySideAndOutliveTheirScreen)
{
    // Each download handler blocks on this semaphore until it is released, at most 5 seconds, so
    // the answers are held back while the model is destroyed.
    QSemaphore release;
    serveRoot({ file("one", "one.mp3"), file("two", "two.mp3") });
    for (const QByteArray& id : { QByteArray("one"), QByteArray("two") }) {
        fake.setRoute("/dl/" + id, [id, &release](const HttpRequest&) {
            release.tryAcquire(1, 5000);
            return HttpResponse::text(200, "song " + id);
        });
    }
    auto model = std::make_unique<OneDriveFolderViewModel>("root");
    loadAndWait(*model);
    model->download("one");
    model->download("two");
    // Both downloads are in progress at the same time.
    EXPECT_EQ(model->downloadProgressText().size(), 2);
    // The screen goes while the server holds the answers back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.calls().filter("/dl/").isEmpty(); }));

    // The model is destroyed before either answer arrives; both files must still be written in
    // full.
    model.reset();
    release.release(2);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return transferFiles() == QStringList({ "one.mp3", "two.mp3" });
    })) << transferFiles().join(',').toStdString();
    for (const QString name : { "one", "two" }) {
        QFile stored(transfer + "/" + name + ".mp3");
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), "song " + name.toUtf8());
    }
}

TEST_F(OneDriveFolder, AFailureWithoutATextOfItsOwnStillSaysWhatHappened)
{
    // A refused refresh that describes nothing: its status.
    store.write("microsoft.accounts", R"([{"id":"undescribed","username":"ada@example.com","refresh_token":"r"}])");
    fake.setRefresh(
        [](const HttpRequest&) { return jsonResponse(500, R"({"error":"server_error","error_description":""})"); });
    OneDriveFolderViewModel model("root");
    loadAndWait(model);
    EXPECT_EQ(model.errorMessage(), "HTTP 500");

    // A sign-in page that answers with an error and no text at all.
    store.remove("microsoft.accounts");
    RecordingUrlOpener opener;
    // This router hands redirects straight to the MSAL application. It is cleared at the end
    // because the router is process-wide.
    OAuthSession::setRedirectRouter([](const QUrl& url) { return MsalPublicClientApplication::handleResponse(url); });
    QObject presenter;
    model.load(&presenter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened.isEmpty(); }));
    const QUrl page = opener.opened.first();
    EXPECT_TRUE(
        visitRedirect(page, "error=&error_description=&state=" + QUrlQuery(page).queryItemValue("state")).answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(model.errorMessage(), "OneDrive did not say what went wrong. Please try again.");
    EXPECT_TRUE(model.entries().isEmpty());
    OAuthSession::setRedirectRouter(nullptr);
}

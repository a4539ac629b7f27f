/*
 * Tests the Google Drive folder model, its downloads and the sign-in hub against a fake Google
 * server. A manual clock and scheduler stand in for time, a fixed reachability for the network,
 * and a recording URL opener keeps the sign-in pages instead of showing them. A key window gives
 * the hub something to present from. signedIn writes a stored sign-in and restores it through a
 * hub, waiting until the shared Drive session has a client, and the listing and download tests
 * start from it. answerPage lets a test grant or refuse the last sign-in page that opened.
 */
#include "import/cloud/GoogleDriveAPI.h"
#include "import/cloud/GoogleDriveFolderViewModel.h"
#include "import/cloud/GoogleDriveSession.h"
#include "import/cloud/GoogleDriveSignIn.h"
#include "import/cloud/SignInRedirects.h"
#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/OAuthSession.h"
#include "platform/cloud/TokenStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/net/Reachability.h"
#include "platform/ui/PresentationStack.h"
#include "store/TransferFolder.h"
#include "support/FakeGoogleServer.h"
#include "support/HeldAnswers.h"
#include "support/RecordingUrlOpener.h"
#include "support/StreamedAnswer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
// Drive reports size as a string; "10" is used unless a test gives another.
QByteArray entry(
    const QByteArray& id, const QByteArray& name, const QByteArray& mimeType, const QByteArray& size = "10")
{
    return R"({"id":")" + id + R"(","name":")" + name + R"(","mimeType":")" + mimeType + R"(","size":")" + size
        + R"("})";
}

// nextPageToken is added only when next is not empty: page(x, "p2") gives
// {"files":[x],"nextPageToken":"p2"}.
QByteArray page(const QByteArray& files, const QByteArray& next = {})
{
    return R"({"files":[)" + files + "]" + (next.isEmpty() ? QByteArray() : R"(,"nextPageToken":")" + next + '"') + "}";
}

// A file without an id shows as "-".
QStringList idsOf(const QList<DriveFile>& files)
{
    QStringList ids;
    for (const DriveFile& file : files)
        ids << file.id.value_or("-");
    return ids;
}

// The app's redirect router, the Google client and the Drive of the fake server; a key window
// to present the sign-in from.
class GoogleDrive : public ::testing::Test {
protected:
    // OAuth redirects are handed to the SignInRedirects router, and the window is made key so that
    // a sign-in has somewhere to be presented.
    void SetUp() override
    {
        Clock::setShared(&clock);
        Scheduler::setShared(&scheduler);
        TokenStore::setShared(&store);
        GoogleSignInClient::setShared(&google);
        Reachability::setShared(&reachability);
        OAuthSession::setRedirectRouter([this](const QUrl& url) { return redirects.route(url, std::nullopt); });
        PresentationStack::shared().addWindow(&window, &root);
        PresentationStack::shared().setWindowKey(&window, true);
    }
    // The Drive client is taken from the shared session too, so the next test starts signed out.
    void TearDown() override
    {
        PresentationStack::shared().removeWindow(&window);
        OAuthSession::setRedirectRouter(nullptr);
        GoogleDriveSession::shared().setGoogleAPIs(nullptr);
        Reachability::setShared(nullptr);
        GoogleSignInClient::setShared(nullptr);
        TokenStore::setShared(nullptr);
        Scheduler::setShared(nullptr);
        Clock::setShared(nullptr);
    }

    // A stored sign-in and its Drive client, as a restore leaves them.
    void signedIn()
    {
        // The stored access token has one hour left.
        store.write("google",
            R"({"access_token":"token-1","refresh_token":"refresh-1","expires_at":)"
                + QString::number(clock.now().addSecs(3600).toSecsSinceEpoch()) + "}");
        // The restore finishes later, so the wait is on the shared session getting its client.
        GoogleDriveSignIn hub;
        hub.restorePreviousSignIn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return GoogleDriveSession::shared().googleAPIs() != nullptr; }));
    }
    void loadAndWait(GoogleDriveFolderViewModel& model)
    {
        QSignalSpy done(&model, &GoogleDriveFolderViewModel::isLoadingChanged);
        model.load();
        // Loading must start at once when load() is called; the wait then runs the event loop
        // until it ends.
        ASSERT_TRUE(model.isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    }
    void listing(const QByteArray& files)
    {
        // files is captured by value, so the handler stays valid after the argument is gone.
        fake.listFiles = [files](const HttpRequest&) { return jsonResponse(200, page(files)); };
    }
    QString transfer() const { return FileManager::transferFolderPath().value(); }
    QStringList transferContents() const
    {
        return QDir(transfer()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Answers the sign-in page that opened last, granting `scope` or refusing.
    void answerPage(const std::optional<QByteArray>& scope)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened.isEmpty(); }));
        // Granting sets the scope the fake reports; refusing makes the page answer with
        // access_denied.
        fake.grantedScope = scope.value_or("");
        fake.setPageAnswer(scope ? std::nullopt : std::optional<QByteArray>("error=access_denied"));
        ASSERT_TRUE(visitSignInPage(opener.opened.takeFirst()).answered);
    }

    TempHome home;
    ManualClock clock;
    ManualScheduler scheduler { &clock };
    FakeGoogleServer fake;
    HeldAnswers held;
    MemoryTokenStore store;
    RecordingUrlOpener opener;
    GoogleSignInClient google;
    FixedReachability reachability { true };
    SignInRedirects redirects;
    QWindow window;
    QObject root;
};
} // namespace

TEST_F(GoogleDrive, ListsEveryPageOfTheFolderAndKeepsOnlyTheListedTypes)
{
    signedIn();
    fake.listFiles = [](const HttpRequest& r) {
        const QString token = formValue(r.query, "pageToken");
        if (token == "<none>")
            return jsonResponse(200,
                page(
                    entry("1", "a.mp3", "audio/mpeg") + "," + entry("2", "doc", "application/vnd.google-apps.document"),
                    "2+a/b"));
        if (token == "2+a/b")
            return jsonResponse(200, page(entry("3", "Live", "application/vnd.google-apps.folder"), "3+/c"));
        return jsonResponse(200, page(entry("4", "d.flac", "audio/flac")));
    };
    GoogleDriveFolderViewModel model("root");
    loadAndWait(model);
    // The Google document is dropped; the folder is kept among the audio files.
    EXPECT_EQ(idsOf(model.files()), QStringList({ "1", "3", "4" }));
    // Each call records the query, the fields asked for and the page token, joined by '|'.
    EXPECT_EQ(fake.calls().filter("list:"),
        QStringList({ "list:'root' in parents and trashed = false|files(id,name,mimeType,fileExtension,size,parents,"
                      "kind),nextPageToken|<none>",
            "list:'root' in parents and trashed = false|files(id,name,mimeType,fileExtension,size,parents,kind),"
            "nextPageToken|2+a/b",
            "list:'root' in parents and trashed = false|files(id,name,mimeType,fileExtension,size,parents,kind),"
            "nextPageToken|3+/c" }));

    // The eight types match exactly; everything else is left out.
    const QByteArray listed[] = { "audio/ac3", "application/vnd.google-apps.folder", "audio/x-aiff", "audio/x-wav",
        "audio/basic", "audio/flac", "audio/x-m4a", "audio/mpeg" };
    // Near misses: another audio type, wrong case, a trailing space, a spreadsheet and an empty
    // type.
    const QByteArray unlisted[] = { "audio/mp4", "audio/wav", "audio/ogg", "AUDIO/MPEG", "audio/mpeg ",
        "application/vnd.google-apps.spreadsheet", "" };
    QByteArray files;
    QStringList expected;
    int id = 0;
    for (const QByteArray& type : listed) {
        files += entry(QByteArray::number(++id), "f", type) + ",";
        expected << QString::number(id);
    }
    for (const QByteArray& type : unlisted)
        files += entry(QByteArray::number(++id), "f", type) + ",";
    // An entry without a mimeType is dropped too.
    files += R"({"id":"nomime","name":"x"})";
    listing(files);
    loadAndWait(model);
    EXPECT_EQ(idsOf(model.files()), expected);

    // Only unlisted types: nothing to show.
    listing(entry("9", "sheet", "application/vnd.google-apps.spreadsheet"));
    loadAndWait(model);
    EXPECT_TRUE(model.files().isEmpty());
}

TEST_F(GoogleDrive, AFailedListingSaysWhyWithRetry)
{
    signedIn();
    listing(entry("1", "a.mp3", "audio/mpeg"));
    GoogleDriveFolderViewModel model("folder-1");
    loadAndWait(model);
    ASSERT_EQ(idsOf(model.files()), QStringList({ "1" }));

    // The first page succeeds but the second answers 500.
    fake.listFiles = [](const HttpRequest& r) {
        if (formValue(r.query, "pageToken") == "<none>")
            return jsonResponse(200, page(entry("5", "new.mp3", "audio/mpeg"), "p2"));
        return jsonResponse(500, "{}");
    };
    loadAndWait(model);
    // The files from the earlier load stay; the good first page is not shown on its own.
    EXPECT_EQ(idsOf(model.files()), QStringList({ "1" }));
    EXPECT_TRUE(fake.calls().last().startsWith("list:'folder-1' in parents"));
    EXPECT_EQ(model.errorMessage(), "Google Drive could not answer (error 500). Please try again later.");
    EXPECT_EQ(model.errorButtonTitle(), "Retry");

    // Retry lists again and a listing that succeeds clears the error.
    listing(entry("5", "new.mp3", "audio/mpeg"));
    // Signed in, so this retries the listing and does not sign in.
    model.retryOrSignIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }));
    EXPECT_EQ(idsOf(model.files()), QStringList({ "5" }));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
}

TEST_F(GoogleDrive, DownloadsUnderTheWholeNameWithProgressAgainstTheListedSize)
{
    signedIn();
    // The slashed name, ".", "..", "", a file the fake does not have, a listed size of "0", a body
    // that breaks off and a body too long are each set up here.
    listing(entry("1", "AC/DC Back.mp3", "audio/mpeg", "4") + "," + entry("2", ".", "audio/mpeg") + ","
        + entry("3", "..", "audio/mpeg") + "," + entry("4", "", "audio/mpeg") + ","
        + entry("5", "gone.mp3", "audio/mpeg") + "," + entry("6", "nosize.mp3", "audio/mpeg", "0") + ","
        + entry("7", "cut.mp3", "audio/mpeg") + "," + entry("8", "long.mp3", "audio/mpeg", "4"));
    fake.files["1"] = [](const HttpRequest&) { return HttpResponse::text(200, QByteArray(4, 'x')); };
    // Longer than the listed 4 bytes, so not the file.
    fake.files["8"] = [](const HttpRequest&) { return HttpResponse::text(200, QByteArray(12, 'x')); };
    GoogleDriveFolderViewModel model("root");
    loadAndWait(model);
    ASSERT_EQ(model.files().size(), 8);
    // The slash cannot be part of a file name, so the file is stored as "AC_DC Back.mp3".
    EXPECT_EQ(model.filesValue().first().toMap().value("destinationName"), "AC_DC Back.mp3");

    QStringList texts;
    // One recorder serves both downloads: the text for "AC/DC Back.mp3" when present, otherwise
    // the one for "long.mp3".
    QObject::connect(&model, &GoogleDriveFolderViewModel::downloadProgressTextChanged, [&] {
        texts << model.downloadProgressText()
                     .value("AC/DC Back.mp3", model.downloadProgressText().value("long.mp3", "<none>"))
                     .toString();
    });
    model.download(QString("1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    EXPECT_EQ(texts.first(), "0% Complete");
    EXPECT_EQ(texts.last(), "<none>");
    EXPECT_TRUE(texts.contains("100% Complete")) << texts.join(',').toStdString();
    EXPECT_EQ(transferContents(), QStringList({ "AC_DC Back.mp3" }));
    EXPECT_TRUE(model.isAlreadyDownloaded("AC_DC Back.mp3"));

    // A body longer than the listed size shows more than 100% before it is refused.
    texts.clear();
    // 12 bytes received against 4 listed is 12 / 4 = 300%.
    model.download(QString("8"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    EXPECT_TRUE(texts.contains("300% Complete")) << texts.join(',').toStdString();
    EXPECT_EQ(transferContents(), QStringList({ "AC_DC Back.mp3" }));

    // ".", ".." and an empty name are no file names: no progress, no request.
    for (const QString id : { "2", "3", "4" })
        model.download(id);
    EXPECT_TRUE(model.downloadProgressText().isEmpty());
    // Only the downloads of "1" and "8" reached the server.
    EXPECT_EQ(fake.calls().filter("get:").size(), 2);

    // 404 leaves nothing behind.
    model.download(QString("5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    EXPECT_EQ(fake.calls().last(), "get:5?alt=media");
    EXPECT_EQ(transferContents(), QStringList({ "AC_DC Back.mp3" }));
    // The failure text is keyed by the file's name, not by its id.
    EXPECT_EQ(model.downloadFailureText().value("gone.mp3"), "Download failed. Please try again later.");

    // An answer that breaks off leaves the earlier copy as it was.
    QFile earlier(transfer() + "/cut.mp3");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("old");
    earlier.close();
    fake.files["7"] = [](const HttpRequest&) { return streamedAnswer(3, true, 8 * 1024); };
    model.download(QString("7"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
    EXPECT_EQ(transferContents(), QStringList({ "AC_DC Back.mp3", "cut.mp3" }));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "old");
}

TEST_F(GoogleDrive, ADownloadThatIsNotTheListedSizeLeavesNothing)
{
    signedIn();
    listing(entry("1", "song.mp3", "audio/mpeg", QByteArray::number(statedFileSize)));
    GoogleDriveFolderViewModel model("root");
    loadAndWait(model);
    // Every shared body-length case downloads the same listed file.
    for (const BodyLengthCase& c : bodyLengthCases) {
        SCOPED_TRACE(c.name);
        // The model downloads only under a name that is free.
        QFile::remove(transfer() + "/song.mp3");
        fake.files["1"] = [c](const HttpRequest&) { return streamedAnswer(c); };
        model.download(QString("1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.downloadProgressText().isEmpty(); }));
        EXPECT_EQ(transferContents(), c.failure ? QStringList() : QStringList({ "song.mp3" }));
        // Only a download of the listed size is kept and counted as already downloaded.
        EXPECT_EQ(model.isAlreadyDownloaded("song.mp3"), !c.failure);
    }
}

TEST_F(GoogleDrive, AModelGoneAtCompletionWritesNothing)
{
    signedIn();
    listing(entry("1", "late.mp3", "audio/mpeg"));
    // A 64-byte body is served for file "1".
    QByteArray body(64, 'x');
    fake.files["1"] = [&](const HttpRequest&) { return HttpResponse::text(200, body); };
    auto model = std::make_unique<GoogleDriveFolderViewModel>("root");
    loadAndWait(*model);
    bool answered = false;
    // The network manager's finished signal shows that the answer came back even though the model
    // is gone.
    QObject::connect(&google.session().network(), &QNetworkAccessManager::finished, [&] { answered = true; });
    model->download(QString("1"));
    model.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    EXPECT_EQ(fake.calls().last(), "get:1?alt=media");

    // Downloads are written one after the other: once a later one is over, so is the first.
    bool later = false;
    // A second download into the home folder is queued behind the first; its completion callback
    // sets later.
    GoogleDriveSession::shared().googleAPIs()->service->downloadMedia(
        "1", std::nullopt, home.path() + "/later.mp3", std::make_shared<int>(), [](qint64) {},
        [&](bool) { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }));
    // The first download wrote nothing into the transfer folder, and the second wrote outside it.
    EXPECT_EQ(transferContents(), QStringList());
}

TEST_F(GoogleDrive, HubRowAndButtonFollowTheDriveClient)
{
    GoogleDriveSignIn hub;
    QStringList pushed;
    QStringList alerts;
    QObject::connect(&hub, &GoogleDriveSignIn::openDriveFolder,
        [&](const QString& id, const QString& title) { pushed << id + "/" + title; });
    QObject::connect(
        &hub, &GoogleDriveSignIn::showAlert, [&](const QString& t, const QString& m) { alerts << t + "|" + m; });

    // Offline: only the alert.
    reachability.set(false);
    hub.openDrive();
    // The alert came and no sign-in page was opened.
    EXPECT_EQ(alerts, QStringList({ "Network error|Please check network connection." }));
    EXPECT_TRUE(opener.opened.isEmpty());
    reachability.set(true);

    // A sign-in whose Drive scope is refused keeps the user and installs nothing.
    hub.openDrive();
    // The first page grants only openid and email; the page that asks for Drive access next is
    // refused.
    answerPage(QByteArray("openid email"));
    answerPage(std::nullopt);
    // The refusal is answered through the event queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(GoogleDriveSession::shared().googleAPIs(), nullptr);
    EXPECT_FALSE(hub.isGoogleDriveLoggedIn());
    // The Google user stays signed in, but without the Drive scope no client is installed and
    // nothing is pushed.
    EXPECT_NE(google.currentUser(), nullptr);
    EXPECT_TRUE(pushed.isEmpty());

    // With a user but no Drive client the row signs in again; the added scope opens the root.
    hub.openDrive();
    answerPage(QByteArray("openid email"));
    // This time the Drive read-only scope is granted on the second page.
    answerPage("openid email " + driveReadonlyScope.toUtf8());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pushed.isEmpty(); }));
    EXPECT_EQ(pushed, QStringList({ "root/Google Drive" }));
    EXPECT_NE(GoogleDriveSession::shared().googleAPIs(), nullptr);
    EXPECT_TRUE(hub.isGoogleDriveLoggedIn());

    // Now the row opens the root at once.
    hub.openDrive();
    // A second push, and no page opened.
    EXPECT_EQ(pushed.size(), 2);
    EXPECT_TRUE(opener.opened.isEmpty());

    // Logout: the client and the stored tokens go, the grant is revoked.
    hub.toggleSignIn();
    EXPECT_EQ(GoogleDriveSession::shared().googleAPIs(), nullptr);
    EXPECT_FALSE(hub.isGoogleDriveLoggedIn());
    EXPECT_EQ(store.read("google"), std::nullopt);
    // Revoking runs in the background, so the test waits for the fake to see the refresh token.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.calls().last() == "revoke:refresh-1"; }));

    // The button signs in without a network test; a user that has the scope goes straight in.
    reachability.set(false);
    hub.toggleSignIn();
    answerPage("openid " + driveReadonlyScope.toUtf8());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushed.size() == 3; }));
    // Only one page opened, and the sign-in granted both scopes at once.
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(GoogleDrive, ARestoreInstallsAClientWithoutTestingScopesAndPushesNothing)
{
    GoogleDriveSignIn hub;
    QSignalSpy pushed(&hub, &GoogleDriveSignIn::openDriveFolder);
    {
        // A client with no stored user gives the restore nothing to install.
        GoogleSignInClient nobody;
        GoogleSignInClient::setShared(&nobody);
        hub.restorePreviousSignIn();
        // Nothing to restore is answered through the event queue.
        QCoreApplication::processEvents();
        GoogleSignInClient::setShared(&google);
    }
    EXPECT_EQ(GoogleDriveSession::shared().googleAPIs(), nullptr);

    // An earlier launch's sign-in without the Drive scope.
    store.write("google", R"({"refresh_token":"refresh-1","scope":"openid"})");
    hub.restorePreviousSignIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub.isGoogleDriveLoggedIn(); }));
    EXPECT_NE(GoogleDriveSession::shared().googleAPIs(), nullptr);
    // The restore makes only the refresh call and checks no scopes, so the client is installed
    // anyway.
    EXPECT_EQ(fake.calls(), QStringList({ "token:refresh_token" }));
    EXPECT_EQ(pushed.size(), 0);
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(GoogleDrive, NoPresenterNoSignIn)
{
    // With no key window there is nowhere to present a sign-in, so neither the row nor the button
    // opens a page.
    PresentationStack::shared().setWindowKey(&window, false);
    GoogleDriveSignIn hub;
    hub.openDrive();
    hub.toggleSignIn();
    EXPECT_TRUE(opener.opened.isEmpty());
}

#pragma once

#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/TokenStore.h"
#include "platform/net/Reachability.h"
#include "support/FakeDropboxClients.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeMicrosoftServer.h"
#include "support/RecordingUrlOpener.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWaitCondition>

#include <memory>

// The cloud surroundings of the import screens' QML tests, as the context property `cloud`:
// sign-ins that the tests set, tokens in memory, no network unless told, sign-in pages kept
// instead of opened in a browser, and the test's window as the key window to present from while
// a test asks for it. Google and Microsoft are fake servers on 127.0.0.1 for the whole run, so no
// request leaves the machine.
class CloudHarness : public QObject {
    Q_OBJECT
    Q_PROPERTY(int pagesOpened READ pagesOpened)
    Q_PROPERTY(int dropboxSignIns READ dropboxSignIns)
    // Where the fake Microsoft server answers, for download addresses in a listing.
    Q_PROPERTY(QString microsoftBase READ microsoftBase CONSTANT)
public:
    CloudHarness();
    ~CloudHarness() override;

    Q_INVOKABLE void reset();
    Q_INVOKABLE void setDropboxSignedIn(bool signedIn) { dropbox_.authorized = signedIn; }
    Q_INVOKABLE void setOneDriveSignedIn(bool signedIn);
    // A Google sign-in stored by an earlier launch, which the next restore brings back without
    // asking the network; its Drive client goes.
    Q_INVOKABLE void setGoogleSignedIn(bool signedIn);
    Q_INVOKABLE void setOnline(bool online) { reachability_.set(online); }
    // The window of `item` becomes the key window, with its content as the root screen.
    Q_INVOKABLE void presentFrom(QQuickItem* item);
    // The browser answers the Dropbox sign-in that waits with access_denied.
    Q_INVOKABLE void cancelDropboxSignIn();
    // The token store can keep sign-ins only until the app quits, and says so.
    Q_INVOKABLE void keepSignInsInMemory();
    // Answers the sign-in page opened last as the browser does, with `query` and the page's state.
    Q_INVOKABLE bool answerLastPage(const QString& query);
    // A stored Google sign-in and the Drive client that a restore installs for it.
    Q_INVOKABLE void signInToDrive();
    // What the Drive listing answers.
    Q_INVOKABLE void serveDriveListing(int status, const QString& body);
    // The media of a Drive file: see answer().
    Q_INVOKABLE void serveDriveFile(const QString& id, int status, int kib, bool held);
    // A Graph path or download address on the fake Microsoft server.
    Q_INVOKABLE void serveMicrosoft(const QString& path, int status, const QString& body);
    Q_INVOKABLE void serveMicrosoftFile(const QString& path, int status, int kib, bool held);
    // Lets every held answer go on.
    Q_INVOKABLE void releaseDownloads();
    [[nodiscard]] int pagesOpened() const { return int(opener_.opened.size()); }
    [[nodiscard]] int dropboxSignIns() const { return dropboxSignIns_; }
    [[nodiscard]] QString microsoftBase() const { return microsoft_.base(); }

private:
    // A 200 of `kib` KiB with its Content-Length, held after the first KiB until the downloads are
    // released when `held`; any other status with a short text.
    FakeOAuthServer::Route answer(int status, int kib, bool held);
    void holdDownloads(bool held);

    // The gate of held answers, used on the servers' threads: it outlives the servers.
    QMutex gateMutex_;
    QWaitCondition gateOpened_;
    bool gateOpen_ = true;
    FakeGoogleServer googleServer_;
    FakeMicrosoftServer microsoft_;
    MemoryTokenStore tokens_;
    int dropboxSignIns_ = 0;
    FakeDropboxClients dropbox_ { [this](const QString& call) {
        if (call == QStringLiteral("Dropbox sign-in"))
            ++dropboxSignIns_;
    } };
    QPointer<QQuickWindow> keyWindow_;
    FixedReachability reachability_ { false };
    RecordingUrlOpener opener_;
    // Made afresh with each change of the stored sign-in, which it reads when first used.
    std::unique_ptr<GoogleSignInClient> google_;
};

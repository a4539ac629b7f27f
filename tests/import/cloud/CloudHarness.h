#pragma once

#include "platform/cloud/GoogleSignInClient.h"
#include "platform/cloud/TokenStore.h"
#include "platform/net/Reachability.h"
#include "support/FakeDropboxClients.h"
#include "support/RecordingUrlOpener.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// The cloud surroundings of the import screens' QML tests, as the context property `cloud`:
// sign-ins that the tests set, tokens in memory, no network unless told, sign-in pages kept
// instead of opened in a browser, and the test's window as the key window to present from while
// a test asks for it.
class CloudHarness : public QObject {
    Q_OBJECT
    Q_PROPERTY(int pagesOpened READ pagesOpened)
    Q_PROPERTY(int dropboxSignIns READ dropboxSignIns)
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
    [[nodiscard]] int pagesOpened() const { return int(opener_.opened.size()); }
    [[nodiscard]] int dropboxSignIns() const { return dropboxSignIns_; }

private:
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

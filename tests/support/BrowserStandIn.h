#pragma once

#include "platform/net/UrlOpener.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QUrl>

// The browser the app opens its sign-in pages in, for the life of the object: it visits each page
// as a browser does, a GET of the page and of every address the answers send it on to, until an
// answer stays. It goes nowhere but 127.0.0.1: a visit sent elsewhere ends there, refused.
class BrowserStandIn : public UrlOpener {
public:
    struct Visit {
        QUrl page;
        // The addresses the visit was sent on to, in order.
        QList<QUrl> redirects;
        // The status of the answer that stayed; 0 while none has.
        int status = 0;
        bool refused = false;
    };

    BrowserStandIn();
    ~BrowserStandIn() override;
    void open(const QUrl& url) override;
    // While held, a page opened stays unanswered, as when the user closes the browser: its visit
    // is kept with no status.
    void setHeld(bool held) { held_ = held; }

    [[nodiscard]] const QList<Visit>& visits() const { return visits_; }

private:
    QNetworkAccessManager network_;
    QList<Visit> visits_;
    bool held_ = false;
};

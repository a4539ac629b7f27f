#pragma once

#include <QOAuthOobReplyHandler>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// The loopback listener of a sign-in (RFC 8252 §7.3), which also reads the token answers. Its
// address stays the sign-in's redirect_uri after it stops listening, for the code exchange. A
// browser's request is answered with a short page once the redirect it brings has been handed on;
// the connection then lives on by itself, so that the page reaches the browser whatever the
// redirect brings about, the end of the listener included.
class LoopbackReplyHandler : public QOAuthOobReplyHandler {
public:
    explicit LoopbackReplyHandler(QObject* parent);

    // Listens on 127.0.0.1 at a free port; false when none is free.
    bool listen();
    void close();
    // The address of the last listening: "http://127.0.0.1:<port>/".
    [[nodiscard]] QString callback() const override { return address_; }

    // Takes each redirect that reaches the listener; gives the text of the page to answer with.
    std::function<QString(const QUrl& redirect)> onRedirect;
    // Reads a token answer: its tokens, or none when it failed. The library would drop a failure
    // with a warning.
    std::function<std::optional<QVariantMap>(QNetworkReply& reply)> readTokens;

protected:
    void networkReplyFinished(QNetworkReply* reply) override;

private:
    void read(QTcpSocket* socket);

    QTcpServer* server_;
    QString address_;
};

#pragma once

#include "platform/net/HttpServer.h"
#include "support/JsonResponse.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

// Dropbox's token, listing and download endpoints on 127.0.0.1, scripted per test. Points the
// endpoint settings at itself for its life. Calls with another token than the current one are
// answered 401.
class FakeDropboxServer {
public:
    using Route = std::function<HttpResponse(const HttpRequest&)>;

    FakeDropboxServer();
    ~FakeDropboxServer();

    [[nodiscard]] QString base() const;

    // What the token endpoint grants and expects. Guarded: set before the calls start.
    QByteArray expectedCode = "the-code";
    QByteArray codeChallenge;
    QByteArray currentToken = "token-1";
    QByteArray refreshToken = "refresh-1";
    int expiresIn = 14400;
    Route listFolder;
    Route download;

    // What arrived, in order: "token:<grant type>", "list:<body>", "download:<Dropbox-API-Arg>".
    [[nodiscard]] QStringList calls() const;
    // Token requests that broke the expectations above (a verifier that does not match, ...).
    [[nodiscard]] QStringList refusals() const;
    // The token the next refresh hands out.
    void setNextToken(const QByteArray& token);

private:
    HttpResponse token(const HttpRequest& request);
    HttpResponse authorized(const HttpRequest& request, const Route& route, const QString& call);

    mutable QMutex mutex_;
    QStringList calls_;
    QStringList refusals_;
    QByteArray nextToken_ = "token-2";
    HttpServer server_;
};

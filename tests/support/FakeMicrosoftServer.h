#pragma once

#include "platform/net/HttpServer.h"
#include "support/JsonResponse.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

// The Microsoft identity token endpoint and Graph on 127.0.0.1, scripted per test. Points the
// authority and Graph settings at itself for its life.
class FakeMicrosoftServer {
public:
    using Route = std::function<HttpResponse(const HttpRequest&)>;

    FakeMicrosoftServer();
    ~FakeMicrosoftServer();

    [[nodiscard]] QString base() const;
    [[nodiscard]] quint16 port() const { return server_.port(); }
    void stop() { server_.stop(); }

    // What the code exchange expects and grants. Set before the calls start.
    QByteArray expectedCode = "the-code";
    QByteArray codeChallenge;
    QByteArray accessToken = "token-1";
    QByteArray refreshToken = "refresh-1";
    QByteArray accountId = "account-1";
    QByteArray username = "ada@example.com";
    // The refresh grant's answer.
    Route refresh = [](const HttpRequest&) {
        return jsonResponse(200, R"({"access_token":"token-2","refresh_token":"refresh-2","expires_in":3600})");
    };

    // Answers any other path; may be set while the server runs.
    void setRoute(const QByteArray& path, Route route);
    // What arrived, in order: "token:<grant type>" and "<method> <target> <Authorization or ->".
    [[nodiscard]] QStringList calls() const;

private:
    HttpResponse token(const HttpRequest& request);

    mutable QMutex mutex_;
    QStringList calls_;
    QHash<QByteArray, Route> routes_;
    HttpServer server_;
};

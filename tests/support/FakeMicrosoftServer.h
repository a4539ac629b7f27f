#pragma once

#include "support/FakeOAuthServer.h"

#include <QHash>
#include <QMutex>

// The Microsoft identity platform's sign-in page and token endpoint and Graph on 127.0.0.1,
// scripted per test, with the identity platform's error answers. Points the authority and Graph
// settings at itself for its life. The code exchange grants `currentToken` and `refreshToken`
// with an ID token for the account below.
class FakeMicrosoftServer : public FakeOAuthServer {
public:
    FakeMicrosoftServer();
    // The server stops before the routes it calls go.
    ~FakeMicrosoftServer() override { stop(); }

    QByteArray accountId = "account-1";
    QByteArray username = "ada@example.com";
    // The refresh grant's answer; may be set while the server runs. Unless set, it takes only a
    // refresh token it handed out (`refreshToken`, or the one of an earlier refresh) and grants
    // the next token (see setNextToken), making it current; anything else is invalid_grant.
    void setRefresh(Route refresh);

    // Answers any other path; may be set while the server runs.
    void setRoute(const QByteArray& path, Route route);
    // What arrived, in order: "token:<grant type>" and "<method> <target> <Authorization or ->".
    using FakeOAuthServer::calls;

protected:
    [[nodiscard]] HttpResponse refused(Refusal why, const QByteArray& parameter) const override;
    [[nodiscard]] HttpResponse codeGranted() const override;
    HttpResponse refreshed(const HttpRequest& request) override;

private:
    QMutex routesMutex_;
    QHash<QByteArray, Route> routes_;
    Route refresh_;
};

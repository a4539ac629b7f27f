#pragma once

#include "support/FakeOAuthServer.h"

#include <QHash>

// Google's sign-in page, token and revocation endpoints and Drive v3's files.list and files.get on 127.0.0.1.
// Its calls besides the token's: "revoke:<token>", "list:<q>|<fields>|<pageToken or none>" and
// "get:<file id as written>?<query>", with list values decoded as a form is.
class FakeGoogleServer : public FakeOAuthServer {
public:
    FakeGoogleServer();
    // The server stops before the routes it calls go.
    ~FakeGoogleServer() override { stop(); }

    Route listFiles;
    // The media of each file id.
    QHash<QString, Route> files;

protected:
    [[nodiscard]] HttpResponse refused(Refusal why, const QByteArray& parameter) const override;
};

// A query value as a server reads it: "+" is a space, then percent-escapes are decoded.
[[nodiscard]] QString formValue(const QList<HttpQueryItem>& query, QByteArrayView name);

#pragma once

#include "support/FakeOAuthServer.h"

// Dropbox's sign-in page, token, listing and download endpoints on 127.0.0.1, with its error
// descriptions. Its calls besides the token's:
// "list:<body>", "continue:<cursor>", "download:<Dropbox-API-Arg>".
// The RPC endpoints refuse, as Dropbox does, a body that is not a JSON object of their arguments
// (400), and list_folder/continue a cursor it did not hand out (409 reset).
class FakeDropboxServer : public FakeOAuthServer {
public:
    FakeDropboxServer();
    // The server stops before the routes it calls go.
    ~FakeDropboxServer() override { stop(); }

    Route listFolder;
    // The pages after the first: the cursor of each answer with "has_more" true leads to the
    // page it names here.
    QHash<QByteArray, QByteArray> nextPages;
    Route download;

private:
    HttpResponse continueListing(const HttpRequest& request);
};

// Dropbox's answer to a call it refuses for its rate limit, with the seconds to wait.
[[nodiscard]] HttpResponse dropboxTooManyRequests(int retryAfter);

#pragma once

#include "support/FakeOAuthServer.h"

// Dropbox's sign-in page, token, listing and download endpoints on 127.0.0.1, with its error
// descriptions. Its calls besides the token's:
// "list:<body>", "download:<Dropbox-API-Arg>".
class FakeDropboxServer : public FakeOAuthServer {
public:
    FakeDropboxServer();
    // The server stops before the routes it calls go.
    ~FakeDropboxServer() override { stop(); }

    Route listFolder;
    Route download;
};

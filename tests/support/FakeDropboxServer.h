#pragma once

#include "support/FakeOAuthServer.h"

// Dropbox's token, listing and download endpoints on 127.0.0.1. Its calls besides the token's:
// "list:<body>", "download:<Dropbox-API-Arg>".
class FakeDropboxServer : public FakeOAuthServer {
public:
    FakeDropboxServer();

    Route listFolder;
    Route download;
};

#include "support/FakeDropboxServer.h"

FakeDropboxServer::FakeDropboxServer()
    : FakeOAuthServer("/oauth2/authorize", "/oauth2/token",
        { { "TUNEVALE_DROPBOX_AUTHORIZATION_URL", "/oauth2/authorize" },
            { "TUNEVALE_DROPBOX_TOKEN_URL", "/oauth2/token" }, { "TUNEVALE_DROPBOX_API_URL", "/2" },
            { "TUNEVALE_DROPBOX_CONTENT_URL", "/2" } })
{
    server_.addHandler(
        "/2/files/list_folder", [this](const HttpRequest& r) { return authorized(r, listFolder, "list:" + r.body); });
    server_.addHandler("/2/files/download", [this](const HttpRequest& r) {
        return authorized(r, download, "download:" + r.header("Dropbox-API-Arg").value_or("<none>"));
    });
    start();
}

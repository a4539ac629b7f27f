/*
 * Builds one fake server per service, each scripted to list a single file and serve its bytes in
 * the shape that service's API uses. The listings are JSON assembled by hand from `name` and the
 * song's size. The Dropbox fake repeats the metadata in its download header, and the OneDrive
 * listing points its download at the fake itself.
 */
#include "support/FakeCloudFolders.h"

#include "support/FakeDropboxServer.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeMicrosoftServer.h"

std::unique_ptr<FakeOAuthServer> serveDropboxFolder(const QByteArray& name, const QByteArray& song)
{
    auto fake = std::make_unique<FakeDropboxServer>();
    // One metadata object serves as both the listing entry and the download's result header, so
    // the two agree; for "Song.mp3" the path is "/song.mp3".
    const QByteArray metadata = R"({".tag":"file","name":")" + name + R"(","path_lower":"/)" + name.toLower()
        + R"(","size":)" + QByteArray::number(song.size()) + "}";
    // Every list_folder call gets this one page with has_more false, so the app has no reason to
    // continue with "c1".
    fake->listFolder = [metadata](const HttpRequest&) {
        return jsonResponse(200, R"({"entries":[)" + metadata + R"(],"cursor":"c1","has_more":false})");
    };
    fake->download = [metadata, song](const HttpRequest&) {
        HttpResponse answer = HttpResponse::text(200, song);
        answer.headers.append(HttpHeader { "Dropbox-API-Result", metadata });
        return answer;
    };
    return fake;
}

std::unique_ptr<FakeOAuthServer> serveGoogleDriveFolder(const QByteArray& name, const QByteArray& song)
{
    auto fake = std::make_unique<FakeGoogleServer>();
    // The size is sent as a JSON string, the way Drive v3 reports it.
    fake->listFiles = [name, size = QByteArray::number(song.size())](const HttpRequest&) {
        return jsonResponse(200,
            R"({"files":[{"id":"song","name":")" + name + R"(","mimeType":"audio/mpeg","size":")" + size + R"("}]})");
    };
    // Keyed "song", the id that the listing gives.
    fake->files.insert("song", [song](const HttpRequest&) { return HttpResponse::text(200, song); });
    return fake;
}

std::unique_ptr<FakeOAuthServer> serveOneDriveFolder(const QByteArray& name, const QByteArray& song)
{
    auto fake = std::make_unique<FakeMicrosoftServer>();
    // The download URL points back at this fake's base, so the media fetch lands on the /dl/song
    // route below.
    const QByteArray listing = R"({"value":[{"id":"song","name":")" + name + R"(","size":)"
        + QByteArray::number(song.size()) + R"(,"file":{"mimeType":"audio/mpeg"},"@microsoft.graph.downloadUrl":")"
        + fake->base().toUtf8() + R"(/dl/song"}]})";
    // Graph answers only the token that the sign-in or the latest refresh gave.
    fake->setRoute("/v1.0/me/drive/root/children", [listing, graph = fake.get()](const HttpRequest& r) {
        if (!graph->bearsCurrentToken(r))
            return jsonResponse(401, R"({"error":{"code":"InvalidAuthenticationToken"}})");
        return jsonResponse(200, listing);
    });
    // Unlike the listing, the download checks no token.
    fake->setRoute("/dl/song", [song](const HttpRequest&) { return HttpResponse::text(200, song); });
    return fake;
}

/*
 * Tests OneDriveListing against a local fake of Microsoft Graph: each test routes the fake's
 * children path to canned JSON pages, lists a folder with the token "tok" and checks either the
 * merged, sorted entries or the single error text. The list helper blocks until the listing's
 * callback fires, and fake.calls() records every GET with its bearer token, so tests can also
 * assert which pages were requested and in what order.
 */
#include "import/cloud/OneDriveListing.h"
#include "support/FakeMicrosoftServer.h"

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace {
const QByteArray rootPath = "/v1.0/me/drive/root/children";

// done is set only inside the callback, so a listing that never answers shows up as a qWaitFor
// timeout rather than as empty results.
struct Listed {
    bool done = false;
    std::optional<QList<OneDriveEntry>> entries;
    std::optional<QString> error;
};

// Lists the folder with the token "tok" and waits for the answer.
Listed list(const QString& itemId = "root")
{
    Listed listed;
    OneDriveListing(itemId).fetchAll(
        "tok", [&listed](std::optional<QList<OneDriveEntry>> e, std::optional<QString> error) {
            // The callback captures listed by reference; it is only valid while list is still
            // waiting below.
            listed = { true, std::move(e), std::move(error) };
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed.done; }));
    return listed;
}

QByteArray file(const QByteArray& id, const QByteArray& name, const QByteArray& extra = {})
{
    return R"({"id":")" + id + R"(","name":")" + name + R"(","@microsoft.graph.downloadUrl":"https://dl.example/)" + id
        + '"' + extra + "}";
}

QByteArray page(const QList<QByteArray>& items, const QString& nextLink = {})
{
    // Items are joined verbatim, so a caller can pass hand-written JSON objects beside file()
    // ones.
    QByteArray body = R"({"value":[)" + items.join(',') + "]";
    if (!nextLink.isEmpty())
        body += R"(,"@odata.nextLink":")" + nextLink.toUtf8() + '"';
    return body + "}";
}

QStringList names(const QList<OneDriveEntry>& entries)
{
    QStringList names;
    for (const OneDriveEntry& e : entries)
        names << e.name;
    return names;
}

class GraphListing : public ::testing::Test {
protected:
    // Answers the root's pages by their query: "" is the first.
    void servePages(const QHash<QByteArray, QByteArray>& bodies)
    {
        fake.setRoute(rootPath, [bodies](const HttpRequest& request) {
            // The key is whatever follows "$top=200" (8 characters): the first page's target ends
            // there and gives "", while a follow-up gives e.g. "&$skiptoken=a%2Bb". Any unknown
            // query answers 404.
            const QByteArray query = request.target.mid(request.target.indexOf("$top=200") + 8);
            return bodies.contains(query) ? jsonResponse(200, bodies.value(query)) : HttpResponse::empty(404);
        });
    }
    // Absolute address of the first page, used to build nextLinks that point back at the fake.
    QString root() const { return fake.base() + "/v1.0/me/drive/root/children?$top=200"; }

    FakeMicrosoftServer fake;
};
} // namespace

TEST_F(GraphListing, FollowsEachNextLinkByteForByteUntilThereIsNoneAndGivesOneList)
{
    QList<QByteArray> items;
    // Names run song-1000 to song-1449, all four digits, so the sorted order equals the insertion
    // order and the first and last names pin both ends of the merged list.
    for (int i = 0; i < 450; ++i)
        items << file("id" + QByteArray::number(i), "song-" + QByteArray::number(1000 + i) + ".mp3");
    // Pages of 200, 200 and 50 items; the skiptokens keep their percent escapes, and the expected
    // calls below show %2B and %3D reaching the server unchanged.
    servePages({ { "", page(items.mid(0, 200), root() + "&$skiptoken=a%2Bb") },
        { "&$skiptoken=a%2Bb", page(items.mid(200, 200), root() + "&$skiptoken=c%3D") },
        { "&$skiptoken=c%3D", page(items.mid(400)) } });

    const Listed listed = list();
    ASSERT_TRUE(listed.entries) << listed.error.value_or("").toStdString();
    ASSERT_EQ(listed.entries->size(), 450);
    EXPECT_EQ(listed.entries->first().name, "song-1000.mp3");
    EXPECT_EQ(listed.entries->last().name, "song-1449.mp3");
    EXPECT_EQ(listed.entries->first().downloadURL, QUrl("https://dl.example/id0"));
    EXPECT_EQ(fake.calls(),
        QStringList(
            { "GET " + rootPath + "?$top=200 Bearer tok", "GET " + rootPath + "?$top=200&$skiptoken=a%2Bb Bearer tok",
                "GET " + rootPath + "?$top=200&$skiptoken=c%3D Bearer tok" }));
}

TEST_F(GraphListing, ListsFoldersThenFilesEachSortedCaseInsensitivelyAndStably)
{
    // Fixes the default locale so the case-insensitive name comparison cannot vary with the
    // machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    servePages({ { "",
        page({ file("1", "b.mp3"), R"({"id":"2","name":"c","folder":{"childCount":3}})", file("3", "A.mp3"),
            R"({"id":"4","name":"B","folder":{}})", file("5", "a.mp3") }) } });
    const Listed listed = list();
    ASSERT_TRUE(listed.entries) << listed.error.value_or("").toStdString();
    // Folders B and c come first; among files, A.mp3 (id 3) stays before a.mp3 (id 5) as in the
    // page, showing that equal-ignoring-case names keep their input order.
    EXPECT_EQ(names(*listed.entries), QStringList({ "B", "c", "A.mp3", "a.mp3", "b.mp3" }));
    // A folder given as {} carries no child count and no download address.
    EXPECT_EQ(listed.entries->at(0), (OneDriveEntry { "4", "B", true, std::nullopt, std::nullopt }));
    EXPECT_EQ(listed.entries->at(1).childCount, 3);
}

TEST_F(GraphListing, AFileCarriesItsSizeWhenGraphGivesIt)
{
    servePages({ { "", page({ file("1", "big.mp3", R"(,"size":12345678901)"), file("2", "none.mp3") }) } });
    const Listed listed = list();
    ASSERT_TRUE(listed.entries) << listed.error.value_or("").toStdString();
    ASSERT_EQ(listed.entries->size(), 2);
    // 12345678901 is beyond a 32-bit int, so the size has to survive as a 64-bit value.
    EXPECT_EQ(listed.entries->at(0).size, 12345678901);
    EXPECT_EQ(listed.entries->at(1).size, std::nullopt);
}

TEST_F(GraphListing, KeepsFoldersAndAudioFilesByMimeTypeOrElseExtension)
{
    struct Case {
        QByteArray item;
        bool listed;
    };
    // Kept by audio MIME type (case-sensitive "audio/") or else by a known extension in any case;
    // .opus, a bare "mp3" with no dot, and missing, null or unparsable download addresses are
    // dropped. An item with a folder counts as a folder, and JSON nulls act as absent keys.
    const Case cases[] = {
        { file("1", "Song.MP3", R"(,"file":{"mimeType":"application/octet-stream"})"), true },
        { file("2", "voice.amr", R"(,"file":{"mimeType":"audio/amr"})"), true },
        { file("3", "notes.txt", R"(,"file":{"mimeType":"text/plain"})"), false },
        { file("4", "track.opus", R"(,"file":{})"), false },
        { file("5", "upper.bin", R"(,"file":{"mimeType":"Audio/mpeg"})"), false },
        { file("6", "upper.m4a", R"(,"file":{"mimeType":"Audio/mpeg"})"), true },
        { file("7", "mp3"), false },
        { file("8", "aac", R"(,"file":{"mimeType":"audio/aac"})"), true },
        { file("9", "nulls.flac", R"(,"file":{"mimeType":null},"folder":null)"), true },
        { R"({"id":"10","name":"no-address.mp3","file":{"mimeType":"audio/mpeg"}})", false },
        { R"({"id":"11","name":"null-address.mp3","@microsoft.graph.downloadUrl":null})", false },
        { R"({"id":"12","name":"bad-address.mp3","@microsoft.graph.downloadUrl":"http://exa mple/%zz"})", false },
        { R"({"id":"13","name":"both","folder":{"childCount":0},"file":{"mimeType":"audio/mpeg"}})", true },
        { R"({"id":"14","name":"nocount.mp3","folder":{"childCount":null}})", true },
    };
    QList<QByteArray> items;
    QStringList expected;
    for (const Case& c : cases) {
        items << c.item;
        if (c.listed)
            expected << QString::fromUtf8(c.item.mid(c.item.indexOf(R"("name":")") + 8).split('"').first());
    }
    servePages({ { "", page(items) } });
    const Listed listed = list();
    ASSERT_TRUE(listed.entries) << listed.error.value_or("").toStdString();
    QStringList got = names(*listed.entries);
    // Both sides are sorted because the listing reorders folders first, so only the set of names
    // is compared here.
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
    for (const OneDriveEntry& e : *listed.entries) {
        if (e.name == "both" || e.name == "nocount.mp3") {
            EXPECT_TRUE(e.isFolder);
            EXPECT_FALSE(e.downloadURL);
        }
    }
    // The two folders sort as "both" then "nocount.mp3", so index 0 has childCount 0 and index 1 a
    // null count.
    EXPECT_EQ(listed.entries->first().childCount, 0);
    EXPECT_EQ(listed.entries->at(1).childCount, std::nullopt);
}

TEST_F(GraphListing, AnyFailedPageFailsTheWholeListingWithItsText)
{
    const QString missing = "The data couldn’t be read because it is missing.";
    const QString wrong = "The data couldn’t be read because it isn’t in the correct format.";
    struct Case {
        int status;
        QByteArray body;
        QString error;
    };
    // The HTTP status is judged before the body, so a 500 with a valid page still fails. Absent
    // required keys give the "missing" text, while wrongly typed values or a non-object body give
    // the "correct format" one.
    const Case cases[] = {
        { 401, "{}", "OneDrive access was denied. Please log out and sign in again." },
        { 403, "{}", "OneDrive access was denied. Please log out and sign in again." },
        { 404, "{}", "OneDrive returned an error (HTTP 404). Please try again later." },
        { 500, page({ file("1", "a.mp3") }), "OneDrive returned an error (HTTP 500). Please try again later." },
        { 200, "{not json", wrong },
        { 200, "[]", wrong },
        { 200, R"({"items":[]})", missing },
        { 200, R"({"value":[{"name":"a.mp3"}]})", missing },
        { 200, R"({"value":[{"id":"1","name":7}]})", wrong },
        { 200, R"({"value":[{"id":"1","name":"f","folder":{"childCount":"3"}}]})", wrong },
        { 200, R"({"value":[{"id":"1","name":"f","folder":{"childCount":1.5}}]})", wrong },
        { 200, R"({"value":[{"id":"1","name":"f","folder":[]}]})", wrong },
        { 200, R"({"value":[],"@odata.nextLink":5})", wrong },
        { 200, R"({"value":[{"id":"1","name":"a.mp3","size":"12"}]})", wrong },
        { 200, R"({"value":[{"id":"1","name":"a.mp3","size":1.5}]})", wrong },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        // The first page is good; the second fails: nothing of the first is given.
        fake.setRoute(rootPath, [this, c](const HttpRequest& request) {
            return request.target.contains("skiptoken")
                ? jsonResponse(c.status, c.body)
                : jsonResponse(200, page({ file("0", "first.mp3") }, root() + "&$skiptoken=2"));
        });
        const Listed listed = list();
        EXPECT_FALSE(listed.entries);
        EXPECT_EQ(listed.error, c.error);
    }
}

TEST_F(GraphListing, SendsTheTokenOnlyToTheFirstPagesServerAndStopsOnARepeatedPage)
{
    const QString port = QString::number(fake.port());
    struct Case {
        QString nextLink;
        QString error;
    };
    const Case cases[] = {
        { "https://elsewhere.example/v1.0/me/drive/root/children?$top=200&$skiptoken=2",
            "OneDrive sent a next page on another server." },
        { "https://127.0.0.1:" + port + "/v1.0/me/drive/root/children?$top=200&$skiptoken=2",
            "OneDrive sent a next page on another server." },
        { "http://127.0.0.1:1/v1.0/me/drive/root/children?$top=200&$skiptoken=2",
            "OneDrive sent a next page on another server." },
        { "{root}", "OneDrive sent a page of the listing twice." },
        { "{root}&$skiptoken=2", "OneDrive sent a page of the listing twice." },
    };
    // Taken by value so the "{root}" placeholder can be filled in per case.
    for (Case c : cases) {
        c.nextLink.replace("{root}", root());
        SCOPED_TRACE(c.nextLink.toStdString());
        // The first page links to the second, and the second links to the case's nextLink.
        servePages({ { "", page({ file("1", "a.mp3") }, root() + "&$skiptoken=2") },
            { "&$skiptoken=2", page({ file("2", "b.mp3") }, c.nextLink) } });
        const int before = int(fake.calls().size());
        const Listed listed = list();
        EXPECT_FALSE(listed.entries);
        EXPECT_EQ(listed.error, c.error);
        // Exactly two requests per run show that the refused link is rejected before any request
        // is sent for it.
        EXPECT_EQ(fake.calls().size() - before, 2) << "the refused page is not asked for";
    }
}

TEST_F(GraphListing, PutsTheItemIdIntoTheAddressUnchanged)
{
    fake.setRoute("/v1.0/me/drive/items/ABC!123/children", [](const HttpRequest&) {
        return jsonResponse(200, page({ R"({"id":"d","name":"Sub","folder":{"childCount":1}})" }));
    });
    const Listed listed = list("ABC!123");
    ASSERT_TRUE(listed.entries);
    EXPECT_EQ(names(*listed.entries), QStringList({ "Sub" }));
    // The "!" in the item id reaches the server without percent-encoding.
    EXPECT_EQ(fake.calls(), QStringList({ "GET /v1.0/me/drive/items/ABC!123/children?$top=200 Bearer tok" }));

    // An id that cannot form a valid address ends with this error, and the call count staying at 1
    // shows no request was sent.
    const Listed unparsable = list("a b%zz");
    EXPECT_EQ(unparsable.error, "unsupported URL");
    EXPECT_EQ(fake.calls().size(), 1);
}

/*
 * Tests OneDriveListing.fetchAll against FakeMicrosoftServer, with pages built by graph::page and
 * linked through next links. servePages answers root requests by the query text after "$top=200".
 * list() runs a listing with the token "tok" and waits for its single result. The tests cover
 * following pages byte for byte, the error text for each failure, refusing next links to other
 * servers or to repeated pages, and putting item ids into the address.
 */
#include "platform/cloud/OneDriveListing.h"
#include "support/FakeMicrosoftServer.h"
#include "support/GraphPages.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
// Path of the root folder's children, which the routes and the expected calls use.
const QByteArray rootPath = "/v1.0/me/drive/root/children";

using graph::file;
using graph::page;

struct Listed {
    bool done = false;
    std::optional<QList<DriveItem>> items;
    std::optional<QString> error;
};

// Lists the folder with the token "tok" and waits for the answer.
Listed list(const QString& itemId = "root")
{
    // The completion writes into this local through a reference, and qWaitFor holds list() until
    // it has done so.
    Listed listed;
    OneDriveListing(itemId).fetchAll(
        "tok", [&listed](std::optional<QList<DriveItem>> items, std::optional<QString> error) {
            listed = { true, std::move(items), std::move(error) };
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed.done; }));
    return listed;
}

QStringList names(const QList<DriveItem>& items)
{
    QStringList names;
    for (const DriveItem& item : items)
        names << item.name;
    return names;
}

class GraphListing : public ::testing::Test {
protected:
    // Answers the root's pages by their query: "" is the first.
    void servePages(const QHash<QByteArray, QByteArray>& bodies)
    {
        fake.setRoute(rootPath, [bodies](const HttpRequest& request) {
            // The text after "$top=200", which is 8 characters; for example
            // "...$top=200&$skiptoken=a%2Bb" gives "&$skiptoken=a%2Bb", and the first page gives
            // "".
            const QByteArray query = request.target.mid(request.target.indexOf("$top=200") + 8);
            // A query that is not in bodies gets a 404.
            return bodies.contains(query) ? jsonResponse(200, bodies.value(query)) : HttpResponse::empty(404);
        });
    }
    // The absolute URL of the first page on the fake, used to build next links.
    QString root() const { return fake.base() + "/v1.0/me/drive/root/children?$top=200"; }

    FakeMicrosoftServer fake;
};
} // namespace

TEST_F(GraphListing, FollowsEachNextLinkByteForByteUntilThereIsNoneAndGivesOneList)
{
    QList<QByteArray> items;
    // 450 items served as pages of 200, 200 and 50.
    for (int i = 0; i < 450; ++i)
        items << file("id" + QByteArray::number(i), "song-" + QByteArray::number(1000 + i) + ".mp3");
    // The skip tokens contain percent escapes; the expected calls show them sent exactly as given.
    servePages({ { "", page(items.mid(0, 200), root() + "&$skiptoken=a%2Bb") },
        { "&$skiptoken=a%2Bb", page(items.mid(200, 200), root() + "&$skiptoken=c%3D") },
        { "&$skiptoken=c%3D", page(items.mid(400)) } });

    const Listed listed = list();
    ASSERT_TRUE(listed.items) << listed.error.value_or("").toStdString();
    ASSERT_EQ(listed.items->size(), 450);
    EXPECT_EQ(listed.items->first().name, "song-1000.mp3");
    EXPECT_EQ(listed.items->last().name, "song-1449.mp3");
    EXPECT_EQ(listed.items->first().downloadURL, "https://dl.example/id0");
    EXPECT_EQ(fake.calls(),
        QStringList(
            { "GET " + rootPath + "?$top=200 Bearer tok", "GET " + rootPath + "?$top=200&$skiptoken=a%2Bb Bearer tok",
                "GET " + rootPath + "?$top=200&$skiptoken=c%3D Bearer tok" }));
}

TEST_F(GraphListing, AnyFailedPageFailsTheWholeListingWithItsText)
{
    // Two error texts: one for a required field that is missing, one for a value of the wrong
    // type.
    const QString missing = "The data couldn’t be read because it is missing.";
    const QString wrong = "The data couldn’t be read because it isn’t in the correct format.";
    struct Case {
        int status;
        QByteArray body;
        QString error;
    };
    // 401 and 403 give the sign-in text, other statuses give their code even when the body is a
    // valid page, and bodies that are not a listing give one of the two texts above.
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
        EXPECT_FALSE(listed.items);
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
    // Another host, the same host over https, the same host on another port, a link back to the
    // first page, and a page that links to itself.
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
    // Taken by value, so the replace works on a copy and leaves the table unchanged.
    for (Case c : cases) {
        c.nextLink.replace("{root}", root());
        SCOPED_TRACE(c.nextLink.toStdString());
        servePages({ { "", page({ file("1", "a.mp3") }, root() + "&$skiptoken=2") },
            { "&$skiptoken=2", page({ file("2", "b.mp3") }, c.nextLink) } });
        const int before = int(fake.calls().size());
        const Listed listed = list();
        EXPECT_FALSE(listed.items);
        EXPECT_EQ(listed.error, c.error);
        // Only the first two pages are fetched; the refused link is never requested.
        EXPECT_EQ(fake.calls().size() - before, 2) << "the refused page is not asked for";
    }
}

TEST_F(GraphListing, PutsTheItemIdIntoTheAddressUnchanged)
{
    // The route holds the "!" as it is, with no escaping.
    fake.setRoute("/v1.0/me/drive/items/ABC!123/children", [](const HttpRequest&) {
        return jsonResponse(200, page({ R"({"id":"d","name":"Sub","folder":{"childCount":1}})" }));
    });
    const Listed listed = list("ABC!123");
    ASSERT_TRUE(listed.items);
    EXPECT_EQ(names(*listed.items), QStringList({ "Sub" }));
    EXPECT_EQ(fake.calls(), QStringList({ "GET /v1.0/me/drive/items/ABC!123/children?$top=200 Bearer tok" }));

    // The id has a space and an invalid percent escape; the listing fails before any request, so
    // the call count stays at 1.
    const Listed unparsable = list("a b%zz");
    EXPECT_EQ(unparsable.error, "unsupported URL");
    EXPECT_EQ(fake.calls().size(), 1);
}

/*
 * Tests HttpServer over real loopback sockets, sending hand-built requests through the RawHttp
 * helpers and reading the raw answers. A fixture server routes /echo to a handler that writes back
 * what it parsed, and /parts to a streaming RecordingHandler. That handler logs each part, its
 * byte count, its answer and its own destruction into a Journal, which it shares with the test
 * thread under a mutex. The tests cover routing, raw query hand-over, refusing ambiguous or
 * malformed heads, keep-alive, body limits, multipart streaming, file answers and concurrency.
 * They also cover deadlines for slow clients, per-client connection limits and port binding. Every
 * server starts on port 0 and uses the port it was given.
 */
#include "platform/net/HttpServer.h"

#include "support/ImpatientServer.h"
#include "support/RawHttp.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A handler that answers with the request it saw, one field per line.
HttpResponse echo(const HttpRequest& request)
{
    // Each query item and the body are bracketed, so empty names and values and any spaces around
    // them show in the echoed text.
    QByteArray text = "method " + request.method + "\npath " + request.path + "\n";
    for (const HttpQueryItem& item : request.query)
        text += "query [" + item.name + "]=[" + item.value + "]\n";
    text += "body [" + request.body + "]";
    return HttpResponse::text(200, text);
}

// What streaming handlers saw, shared with the test thread.
struct Journal {
    std::mutex mutex;
    std::condition_variable changed;
    QList<QByteArray> events;
    // Largest single partData size seen so far; written under mutex like events.
    qsizetype largestChunk = 0;

    // Appends under the lock and wakes every waiter, so each waitFor rechecks after every event.
    void add(QByteArray event)
    {
        std::lock_guard lock(mutex);
        events.append(std::move(event));
        changed.notify_all();
    }
    // Returns false if the event has not appeared within 20 s. An event already in the list counts
    // at once, so callers clear events before reusing a name.
    bool waitFor(const QByteArray& event)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, [&] { return events.contains(event); });
    }
};

class RecordingHandler final : public HttpRequestHandler {
public:
    explicit RecordingHandler(Journal& journal)
        : journal_(journal)
    { }
    // The destructor's entry tells a test the server has dropped the handler, whether or not it
    // answered.
    ~RecordingHandler() override { journal_.add("destroyed"); }

    void partBegan(const HttpPart& part) override
    {
        // A part without a file name logs "-"; an empty file name logs nothing after the space.
        journal_.add("part " + part.fileName.value_or("-"));
        // Reset for each part so each "ended" counts only its own part's bytes.
        bytes_ = 0;
    }
    void partData(const char*, qsizetype size) override
    {
        bytes_ += size;
        // No event is added, but largestChunk lives in the shared journal, so its lock is still
        // needed.
        std::lock_guard lock(journal_.mutex);
        journal_.largestChunk = std::max(journal_.largestChunk, size);
    }
    void partEnded() override { journal_.add("ended " + QByteArray::number(bytes_)); }
    HttpResponse respond(const HttpRequest& request) override
    {
        journal_.add("respond " + QByteArray::number(int(request.multipart)));
        return HttpResponse::text(200, "done");
    }

private:
    Journal& journal_;
    qsizetype bytes_ = 0;
};

class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.addHandler("/echo", echo);
        server.addStreamingHandler(
            "/parts", [this](const HttpRequest&) { return std::make_unique<RecordingHandler>(journal); });
        // Port 0 lets the system pick a free port, read back next; a port of 0 would mean none was
        // bound.
        ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
        port = server.port();
        ASSERT_NE(port, 0);
    }

    std::optional<RawHttpResponse> exchange(
        QByteArrayView method, QByteArrayView target, const QList<HttpHeader>& headers = {}, QByteArrayView body = {})
    {
        // One request on a fresh connection; empty when no answer came back.
        return rawHttpExchange(port, rawHttpRequest(method, target, headers, body));
    }

    Journal journal;
    quint16 port = 0;
    // Last, so that it stops, and its request threads end, before the journal goes.
    HttpServer server;
};

// Every byte of one answer, with an empty Date: the gate's refusals (400, 431) and the library's
// answers are laid out alike.
QByteArray expectedAnswer(int status, const QByteArray& body)
{
    // Only the three statuses these tests expect are mapped; any other status gets the 431 reason.
    const QByteArray reason = status == 200 ? "OK" : status == 400 ? "Bad Request" : "Request Header Fields Too Large";
    // Example: expectedAnswer(400, "bad request") gives the status line "HTTP/1.1 400 Bad
    // Request", an empty Date, "Connection: close" and "Content-Length: 11", then the 11-byte
    // body.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nDate: \r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The answer with the value of each Date header left out.
QByteArray withoutDate(QByteArray answer)
{
    // Each search restarts one byte past the previous match. Removing the value only shortens text
    // after that match, so the next start stays valid.
    for (qsizetype at = answer.indexOf("\r\nDate: "); at >= 0; at = answer.indexOf("\r\nDate: ", at + 1)) {
        // 8 is the length of "\r\nDate: ", so value is the index of the date's first byte.
        const qsizetype value = at + 8;
        // Cuts up to the CRLF that ends the header, so "\r\nDate: abc\r\n" becomes "\r\nDate:
        // \r\n".
        answer.remove(value, answer.indexOf("\r\n", value) - value);
    }
    return answer;
}

// Sends `piece` every 20 ms until the server closes the connection or `limit` has passed, and
// tells how long the connection lasted.
std::chrono::milliseconds dribble(RawHttpConnection& connection, QByteArrayView piece, std::chrono::milliseconds limit)
{
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    };
    // The limit and the server's close are checked before each piece; an empty piece just waits.
    while (elapsed() < limit && !connection.closedByServer()) {
        if (!piece.isEmpty())
            connection.send(piece);
        std::this_thread::sleep_for(20ms);
    }
    // Measured after the loop, so the result can pass the limit by one 20 ms sleep plus a send.
    return elapsed();
}

// A socket listening on 127.0.0.1, the way another program would hold a port.
class Listener {
public:
    explicit Listener(bool reuseAddress)
    {
        // Binding port 0 lets the system choose a port, which getsockname reads back. If binding,
        // listening or reading back fails, port stays 0, which the test asserts against.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        if (reuseAddress)
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd, 1) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd); }

    int fd = -1;
    quint16 port = 0;
};

TEST_F(HttpServerTest, RoutesByPathForEveryMethodAndAnswers404Elsewhere)
{
    for (const char* method : { "GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS" }) {
        // Each method goes to the same /echo handler and is reported back in the echo.
        const auto response = exchange(method, "/echo");
        ASSERT_TRUE(response) << method;
        EXPECT_EQ(response->status, 200);
        EXPECT_TRUE(response->body.startsWith("method " + QByteArray(method) + "\npath /echo\n"));
        // Text answers are expected to have no Content-Type header.
        EXPECT_FALSE(response->header("Content-Type")) << "text bodies carry no type of their own";
    }
    // Paths must match exactly: a trailing slash, another case or a percent-encoded letter does
    // not reach /echo, and a query is no part of the path.
    for (const char* target : { "/", "/echo/", "/ECHO", "/%65cho", "/nowhere?echo" }) {
        const auto response = exchange("GET", target);
        ASSERT_TRUE(response) << target;
        EXPECT_EQ(response->status, 404) << target;
        EXPECT_EQ(response->body, "") << target;
    }
}

TEST_F(HttpServerTest, HandsOverTheQueryExactlyAsWritten)
{
    // Items are expected in order and split at the first '='. Neither + nor % is decoded, so
    // malformed escapes, NUL escapes and bytes beyond ASCII pass through as written. Repeated
    // names are kept, and empty names and values are allowed.
    const std::vector<std::pair<QByteArray, QByteArray>> table {
        { "/echo", "" },
        { "/echo?", "" },
        { "/echo?folder=Rock%2FJazz&file=a+b.mp3", "query [folder]=[Rock%2FJazz]\nquery [file]=[a+b.mp3]\n" },
        { "/echo?folder=%2E%2E&folder=..&x=%&y=%zz%FF%00",
            "query [folder]=[%2E%2E]\nquery [folder]=[..]\nquery [x]=[%]\nquery [y]=[%zz%FF%00]\n" },
        { "/echo?flag&&=v&a=b=c&%66ile=x", "query [flag]=[]\nquery []=[v]\nquery [a]=[b=c]\nquery [%66ile]=[x]\n" },
        { "/echo?name=\xC3\xA9t\xC3\xA9", "query [name]=[\xC3\xA9t\xC3\xA9]\n" },
    };
    for (const auto& [target, expected] : table) {
        const auto response = exchange("GET", target);
        ASSERT_TRUE(response) << target.constData();
        EXPECT_EQ(response->status, 200);
        // An empty query or a bare '?' yields no items, so only the method, path and empty body
        // remain.
        EXPECT_EQ(response->body, "method GET\npath /echo\n" + expected + "body []") << target.constData();
    }
}

TEST_F(HttpServerTest, RefusesRequestsWhoseHeadIsAmbiguousAndCloses)
{
    // The refused requests do not ask to close: the server must close by itself, since it
    // cannot tell where their bodies end.
    struct Row {
        const char* situation;
        QByteArray request;
        int status;
        QByteArray body;
    };
    // 4096 bytes filled as 1024 32-bit words from a generator seeded with 30, so the same garbage
    // is sent every run.
    QByteArray garbage(4096, '\0');
    QRandomGenerator(30).fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
    const std::vector<Row> table {
        { "two different lengths",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400,
            "bad request" },
        { "a length and chunks",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n"
            "3\r\nabc\r\n0\r\n\r\n",
            400, "bad request" },
        { "no host", "GET /echo HTTP/1.1\r\n\r\n", 400, "bad request" },
        { "two hosts", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: other.example\r\n\r\n", 400, "bad request" },
        // A lone CR ends a line for some readers and not for others.
        { "a CR inside a header value", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: a\rb\r\n\r\n", 400,
            "bad request" },
        { "a CR ending a header value", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: ab\r\r\n\r\n", 400,
            "bad request" },
        { "a CR inside a header name", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-\rName: ab\r\n\r\n", 400,
            "bad request" },
        { "a NUL inside a header value",
            QByteArrayLiteral("GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: a\0b\r\n\r\n"), 400, "bad request" },
        { "a control character in a header value",
            "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: a\x01"
            "b\r\n\r\n",
            400, "bad request" },
        { "a space inside a header name", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX Name: ab\r\n\r\n", 400,
            "bad request" },
        { "a space before the colon", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name : ab\r\n\r\n", 400,
            "bad request" },
        { "a header line folded onto the next", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: a\r\n b\r\n\r\n", 400,
            "bad request" },
        { "a control character in the method", "G\x01T /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400, "bad request" },
        { "a space inside the target", "GET /echo x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400, "bad request" },
        { "another protocol", "GET /echo FTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400, "bad request" },
        { "4 KiB of binary garbage", garbage, 400, "bad request" },
        { "4 KiB of zeros", QByteArray(4096, '\0'), 400, "bad request" },
        { "a length that is no number", "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3x\r\n\r\nabc", 400,
            "bad request" },
        { "a length with a sign", "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: +3\r\n\r\nabc", 400,
            "bad request" },
        { "a list of lengths", "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3, 3\r\n\r\nabc", 400,
            "bad request" },
        { "a length beyond any number",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 99999999999999999999999\r\n\r\nabc", 400,
            "bad request" },
        // The library reads any other coding as a body without end, and a coding given twice as once.
        { "a coding other than chunks", "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: gzip\r\n\r\nabc",
            400, "bad request" },
        { "chunks twice",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n"
            "3\r\nabc\r\n0\r\n\r\n",
            400, "bad request" },
        { "chunks before HTTP/1.1", "POST /echo HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
            400, "bad request" },
        // Read and dropped after the answer, so that the answer is not lost to a reset.
        { "a bad length before a large body",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3x\r\n\r\n" + QByteArray(64 * 1024 * 1024, 'x'),
            400, "bad request" },
        { "a head too long to hold",
            "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: " + QByteArray(64 * 1024, 'a') + "\r\n\r\n", 431,
            "request head too large" },
        { "a tab and bytes beyond ASCII in a value",
            "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nX-Name: a\tb\xC3\xA9\r\n\r\n", 200,
            "method GET\npath /echo\nbody []" },
        { "lines ended by LF alone", "GET /echo HTTP/1.1\nHost: 127.0.0.1\nConnection: close\n\n", 200,
            "method GET\npath /echo\nbody []" },
        { "the same length twice",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: 3\r\n"
            "Content-Length: 3\r\n\r\nabc",
            200, "method POST\npath /echo\nbody [abc]" },
        { "chunks alone",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n"
            "3\r\nabc\r\n0\r\n\r\n",
            200, "method POST\npath /echo\nbody [abc]" },
        { "no host in HTTP/1.0", "GET /echo HTTP/1.0\r\n\r\n", 200, "method GET\npath /echo\nbody []" },
        // Framing read as the library reads it: the spaces and tabs before a value dropped, those
        // after it kept. Passed on, these heads would get the library's 400 twice over, or no answer.
        { "a length followed by a tab", "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\t\r\n\r\n", 400,
            "bad request" },
        { "a length followed by a space", "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3 \r\n\r\nabc",
            400, "bad request" },
        { "chunks followed by a space",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked \r\n\r\n3\r\nabc\r\n0\r\n\r\n", 400,
            "bad request" },
        { "chunks followed by a tab",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\t\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 400,
            "bad request" },
        { "a version the library does not speak", "GET /echo HTTP/2.0\r\nHost: 127.0.0.1\r\n\r\n", 400, "bad request" },
        { "a length after a tab and a space",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length:\t 3\r\n\r\nabc", 200,
            "method POST\npath /echo\nbody [abc]" },
        { "chunks right after the colon",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nTransfer-Encoding:Chunked\r\n\r\n"
            "3\r\nabc\r\n0\r\n\r\n",
            200, "method POST\npath /echo\nbody [abc]" },
    };
    // Each row gets its own connection with a 3 s limit, since a refused request ends its
    // connection.
    for (const Row& row : table) {
        RawHttpConnection connection(port, 3s);
        ASSERT_TRUE(connection.send(row.request)) << row.situation;
        const auto answer = connection.receiveUntilClosed();
        // receiveUntilClosed is empty when the server kept the connection past the limit. The row
        // fails, and the remaining rows still run.
        if (!answer) {
            ADD_FAILURE() << row.situation << ": the connection was not closed in time";
            continue;
        }
        // Dates differ between answers, so the Date value is removed before comparing;
        // expectedAnswer already leaves it empty.
        EXPECT_EQ(withoutDate(*answer), expectedAnswer(row.status, row.body)) << row.situation;
    }
}

TEST_F(HttpServerTest, CarriesRequestsOneAfterAnotherAndChecksEachHead)
{
    // Requests built with keepingConnection are expected to be answered without a Connection
    // header, leaving the connection open for the next one.
    const QByteArray get = keepingConnection(rawHttpRequest("GET", "/echo?n=1"));
    const QByteArray post = keepingConnection(rawHttpRequest("POST", "/echo", {}, "abc"));
    {
        RawHttpConnection connection(port, 3s);
        for (const QByteArray& request : { get, post, get }) {
            ASSERT_TRUE(connection.send(request));
            const auto answer = connection.receiveOne();
            ASSERT_TRUE(answer) << "the connection carries the next request";
            EXPECT_EQ(answer->status, 200);
            EXPECT_FALSE(answer->header("Connection"));
        }
        // A plain rawHttpRequest is expected to be answered with Connection: close.
        ASSERT_TRUE(connection.send(rawHttpRequest("GET", "/echo")));
        const auto closing = connection.receive();
        ASSERT_TRUE(closing) << "a request that asks to close is answered, then the connection closes";
        EXPECT_EQ(closing->header("Connection"), "close");
    }

    struct Row {
        const char* situation;
        QByteArray next;
        // Every byte the server sends after the first answer, without the Date's value.
        QByteArray after;
    };
    // After one good exchange, the next head on the same connection must be checked as strictly as
    // the first. A head cut off mid-way, followed by the end of sending, gets no bytes at all.
    const std::vector<Row> table {
        { "a NUL in the next head", QByteArrayLiteral("GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: a\0b\r\n\r\n"),
            expectedAnswer(400, "bad request") },
        { "an ambiguous length in the next head",
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
            expectedAnswer(400, "bad request") },
        { "a next head too long to hold",
            "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: " + QByteArray(64 * 1024, 'a') + "\r\n\r\n",
            expectedAnswer(431, "request head too large") },
        { "a next head cut off", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n", "" },
    };
    for (const Row& row : table) {
        RawHttpConnection connection(port, 3s);
        ASSERT_TRUE(connection.send(get)) << row.situation;
        ASSERT_TRUE(connection.receiveOne()) << row.situation;
        ASSERT_TRUE(connection.send(row.next)) << row.situation;
        // Rows that expect no answer end the sending side; without an end of head, the server
        // learns the request is over only when the client stops sending.
        if (row.after.isEmpty())
            connection.finishSending();
        const auto after = connection.receiveUntilClosed();
        ASSERT_TRUE(after) << row.situation << ": the connection was not closed in time";
        EXPECT_EQ(withoutDate(*after), row.after) << row.situation;
    }

    // A body in chunks says nothing of its length on the wire: its answer closes the connection.
    RawHttpConnection chunked(port, 3s);
    ASSERT_TRUE(chunked.send("POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                             "3\r\nabc\r\n0\r\n\r\n"));
    const auto closing = chunked.receive();
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->body, "method POST\npath /echo\nbody [abc]");
    EXPECT_EQ(closing->header("Connection"), "close");

    // Sent before the first answer, the second head reaches the library unseen: no handler is made
    // for it, and the connection ends.
    RawHttpConnection early(port, 3s);
    const QByteArray upload = keepingConnection(
        rawHttpRequest("POST", "/parts", { multipartContentType() }, multipartBody({ { "x.mp3", "ID3" } })));
    // Both requests go out in one write, before the server has answered the first.
    ASSERT_TRUE(early.send(get + upload));
    const auto first = early.receiveOne();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    // After the first answer nothing more arrives before the close, so the upload is never
    // answered.
    EXPECT_EQ(early.receiveUntilClosed(), QByteArray());
    // Once the server has stopped, its connection threads have all returned.
    server.stop();
    // An empty journal shows that no RecordingHandler was ever made for the upload.
    std::lock_guard lock(journal.mutex);
    EXPECT_TRUE(journal.events.isEmpty()) << journal.events.join(", ").constData();
}

TEST_F(HttpServerTest, StopEndsConnectionsWaitingForTheirNextRequest)
{
    RawHttpConnection connection(port, 3s);
    ASSERT_TRUE(connection.send(keepingConnection(rawHttpRequest("GET", "/echo"))));
    ASSERT_TRUE(connection.receiveOne());
    const auto start = std::chrono::steady_clock::now();
    // The client still holds its idle keep-alive connection; stop is expected to close it instead
    // of waiting for the client.
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "stop waited for the client";
    EXPECT_EQ(connection.receiveUntilClosed(), QByteArray());
}

TEST_F(HttpServerTest, ReadsAHeadThatArrivesInPieces)
{
    // Cut inside the request line, between a CR and its LF, and inside a header value.
    const QList<QByteArray> sound { "GE", "T /echo HTTP/1.1\r", "\nHost: 127.", "0.0.1\r\nConnection: close\r\n",
        "\r\n" };
    const QList<QByteArray> withNul { "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Name: a", QByteArray(1, '\0'),
        "b\r\n\r\n" };
    // The head in two pieces, then a body smaller than the first: the wait for more than the
    // first piece's bytes must not outlast the hand-over.
    const QList<QByteArray> withBody { "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n",
        "Connection: close\r\nContent-Length: 10\r\n\r\n", "0123456789" };
    // Each pair is the pieces and the status expected. The lone NUL piece must still be refused
    // once the head is whole.
    for (const auto& [pieces, status] :
        { std::pair { sound, 200 }, std::pair { withNul, 400 }, std::pair { withBody, 200 } }) {
        RawHttpConnection connection(port, 3s);
        for (const QByteArray& piece : pieces) {
            ASSERT_TRUE(connection.send(piece));
            // The pause gives each piece a chance to reach the server as a read of its own.
            std::this_thread::sleep_for(20ms);
        }
        const auto response = connection.receive();
        ASSERT_TRUE(response) << status;
        EXPECT_EQ(response->status, status);
    }
}

TEST_F(HttpServerTest, BuffersSmallBodiesAndRefusesLargeOnes)
{
    // A JSON body is small enough to be buffered and echoed whole.
    const auto small = exchange("POST", "/echo", { { "Content-Type", "application/json" } }, R"({"name":"Rock"})");
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->body.endsWith(R"(body [{"name":"Rock"}])"));

    // One byte over maximumBufferedBody is expected to be refused with 413.
    const QByteArray large(HttpServer::maximumBufferedBody + 1, 'x');
    const auto refused = exchange("POST", "/echo", {}, large);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
}

TEST_F(HttpServerTest, StreamsMultipartPartsWithoutHoldingTheBody)
{
    const QByteArray big(8 * 1024 * 1024, 'a');
    // Three parts: an 8 MiB file, a field without a file name, logged as "-", and a part whose
    // file name and body are both empty.
    const QByteArray body = multipartBody({ { "one.mp3", big }, { std::nullopt, "field" }, { "", "" } });
    const auto response = exchange("POST", "/parts", { multipartContentType() }, body);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "done");
    // The log is complete only once the handler is destroyed, which can come after the answer has
    // been read.
    ASSERT_TRUE(journal.waitFor("destroyed"));
    std::lock_guard lock(journal.mutex);
    // 8388608 is 8 * 1024 * 1024, the first part's size, and 5 is the size of "field".
    // request.multipart logs as 1 here.
    EXPECT_EQ(journal.events,
        QList<QByteArray>(
            { "part one.mp3", "ended 8388608", "part -", "ended 5", "part ", "ended 0", "respond 1", "destroyed" }));
    // Every chunk must stay under 1 MiB, although the first part alone is 8 MiB.
    EXPECT_LT(journal.largestChunk, 1024 * 1024) << "parts arrive in pieces, not as a whole";
}

TEST_F(HttpServerTest, NonMultipartBodiesGiveNoParts)
{
    const QByteArray body = multipartBody({ { "one.mp3", "x" } });
    // Another type, multipart/form-data without a boundary, or another multipart subtype is
    // expected to give no parts; request.multipart logs as 0.
    for (const char* contentType :
        { "application/octet-stream", "multipart/form-data", "multipart/mixed; boundary=b" }) {
        const auto response = exchange("POST", "/parts", { { "Content-Type", contentType } }, body);
        ASSERT_TRUE(response);
        ASSERT_TRUE(journal.waitFor("destroyed"));
        std::lock_guard lock(journal.mutex);
        EXPECT_EQ(journal.events, QList<QByteArray>({ "respond 0", "destroyed" })) << contentType;
        // Cleared under the lock, so the next round's waitFor waits for that round's own
        // "destroyed".
        journal.events.clear();
    }
}

TEST_F(HttpServerTest, MalformedMultipartLeavesTheLastPartOpen)
{
    // A part opens after the boundary but no closing boundary follows. partEnded is expected not
    // to run, while respond still does and logs the value 2.
    const QByteArray body = QByteArray("--") + testBoundary + "\r\n\r\nabc";
    const auto response = exchange("POST", "/parts", { multipartContentType() }, body);
    ASSERT_TRUE(response);
    ASSERT_TRUE(journal.waitFor("destroyed"));
    std::lock_guard lock(journal.mutex);
    EXPECT_EQ(journal.events, QList<QByteArray>({ "part -", "respond 2", "destroyed" }));
}

TEST_F(HttpServerTest, BrokenConnectionDropsTheHandlerWithoutAnAnswer)
{
    RawHttpConnection connection(port);
    const QByteArray body = multipartBody({ { "big.mp3", QByteArray(1024 * 1024, 'b') } });
    // Only the first 300000 bytes of a request carrying a 1 MiB part go out, so the part begins
    // but cannot end.
    ASSERT_TRUE(connection.send(rawHttpRequest("POST", "/parts", { multipartContentType() }, body).first(300000)));
    ASSERT_TRUE(journal.waitFor("part big.mp3"));
    // Dropping the connection mid-part must destroy the handler without partEnded or respond.
    connection.abort();
    ASSERT_TRUE(journal.waitFor("destroyed"));
    std::lock_guard lock(journal.mutex);
    EXPECT_EQ(journal.events, QList<QByteArray>({ "part big.mp3", "destroyed" }));
}

TEST_F(HttpServerTest, StreamsFilesFromDiskWithTheirHeaders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.bin");
    // 3 MiB plus 17 bytes whose values repeat every 251 bytes, so a lost, repeated or misplaced
    // block shows in the byte comparison.
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    HttpServer files;
    files.addHandler("/file", [&](const HttpRequest&) {
        // fromFile returns an optional, empty for a folder or a missing path as checked below;
        // this path holds the file just written.
        return std::move(*HttpResponse::fromFile(200, { { "Content-Type", "application/octet-stream" } }, path));
    });
    ASSERT_TRUE(files.start(QHostAddress::LocalHost, 0));
    const auto response = rawHttpExchange(files.port(), rawHttpRequest("GET", "/file"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->reason, "OK");
    EXPECT_EQ(response->header("Content-Type"), "application/octet-stream");
    // The length header must give the file's full size.
    EXPECT_EQ(response->header("Content-Length"), QByteArray::number(bytes.size()));
    EXPECT_EQ(response->body, bytes);

    EXPECT_FALSE(HttpResponse::fromFile(200, {}, dir.path())) << "a folder is no file";
    EXPECT_FALSE(HttpResponse::fromFile(200, {}, dir.filePath("missing")));
}

TEST_F(HttpServerTest, HeaderThatWouldBreakTheAnswerGives500)
{
    HttpServer broken;
    broken.addHandler("/", [](const HttpRequest&) {
        HttpResponse response = HttpResponse::text(200, "x");
        // The value holds CR LF followed by another header line. The server is expected to answer
        // 500 instead, so no Set-Cookie reaches the client.
        response.headers.append(HttpHeader { "X-Name", "a\r\nSet-Cookie: b" });
        return response;
    });
    ASSERT_TRUE(broken.start(QHostAddress::LocalHost, 0));
    const auto response = rawHttpExchange(broken.port(), rawHttpRequest("GET", "/"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 500);
    EXPECT_FALSE(response->header("Set-Cookie"));
}

TEST_F(HttpServerTest, ServesConnectionsConcurrently)
{
    // The first request waits inside its handler until the second one has been answered; served
    // one after the other, it would time out instead.
    std::mutex mutex;
    std::condition_variable secondDone;
    bool done = false;
    HttpServer concurrent;
    concurrent.addHandler("/first", [&](const HttpRequest&) {
        std::unique_lock lock(mutex);
        // Waits up to 20 s for /second; "alone" in the answer would mean the requests were served
        // one after the other.
        const bool served = secondDone.wait_for(lock, 20s, [&] { return done; });
        return HttpResponse::text(200, served ? "after second" : "alone");
    });
    concurrent.addHandler("/second", [&](const HttpRequest&) {
        std::lock_guard lock(mutex);
        done = true;
        secondDone.notify_all();
        return HttpResponse::text(200, "second");
    });
    ASSERT_TRUE(concurrent.start(QHostAddress::LocalHost, 0));
    RawHttpConnection first(concurrent.port());
    // The first request is left waiting in its handler before the second connection is opened.
    ASSERT_TRUE(first.send(rawHttpRequest("GET", "/first")));
    const auto second = rawHttpExchange(concurrent.port(), rawHttpRequest("GET", "/second"));
    ASSERT_TRUE(second);
    // Read only after the second answer, which the first handler needs before it can return.
    const auto firstResponse = first.receive();
    ASSERT_TRUE(firstResponse);
    EXPECT_EQ(firstResponse->body, "after second");
}

TEST(HttpServerDeadlines, EndsConnectionsWhoseClientIsTooSlow)
{
    constexpr auto deadline = 150ms;
    Journal journal;
    HttpServer server(impatientServerSettings(deadline));
    server.addHandler("/echo", echo);
    server.addHandler("/slow", [deadline](const HttpRequest&) {
        std::this_thread::sleep_for(3 * deadline);
        return HttpResponse::text(200, "slow");
    });
    server.addStreamingHandler(
        "/parts", [&](const HttpRequest&) { return std::make_unique<RecordingHandler>(journal); });
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));

    // Declares a 1000000-byte body but sends only the opening of one part. The body stays
    // incomplete however many pieces follow during the test.
    const QByteArray upload = "POST /parts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + multipartContentType().value
        + "\r\nContent-Length: 1000000\r\n\r\n--" + testBoundary
        + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.mp3\"\r\n\r\n";
    struct Row {
        const char* situation;
        QByteArray opening;
        // Sent every 20 ms after the opening.
        QByteArray piece;
        bool ended;
    };
    // One header line or one byte every 20 ms (50 bytes/s) is expected to be cut off. 100 bytes
    // every 20 ms (5000 bytes/s) is expected to keep the connection open.
    const std::vector<Row> table {
        { "a head that never ends", "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-Slow: 1\r\n", true },
        { "a body that trickles", upload, "x", true },
        { "a body that keeps coming", upload, QByteArray(100, 'x'), false },
    };
    for (const Row& row : table) {
        {
            RawHttpConnection connection(server.port());
            ASSERT_TRUE(connection.send(row.opening)) << row.situation;
            // Rows expected to end may take up to 3000 ms; the steady upload is watched for 4 *
            // 150 = 600 ms and must last all of it.
            const auto lasted = dribble(connection, row.piece, row.ended ? 3000ms : 4 * deadline);
            if (row.ended) {
                EXPECT_LT(lasted, 3000ms) << row.situation << ": the server kept the connection";
                // A close more than 50 ms before the 150 ms deadline counts as too early.
                EXPECT_GE(lasted, deadline - 50ms) << row.situation << ": ended before its deadline";
            } else {
                EXPECT_GE(lasted, 4 * deadline) << row.situation << ": ended while the client kept up";
            }
        }
        // The upload's connection closes with the inner scope, so its handler must be dropped
        // after its part began and without respond.
        if (row.opening.startsWith("POST")) {
            ASSERT_TRUE(journal.waitFor("destroyed")) << row.situation;
            std::lock_guard lock(journal.mutex);
            // Cleared so the next upload row waits for its own "destroyed".
            EXPECT_EQ(journal.events, QList<QByteArray>({ "part a.mp3", "destroyed" })) << row.situation;
            journal.events.clear();
        }
    }

    // /slow sleeps 450 ms, three deadlines, inside its handler; its answer must still arrive,
    // since the deadline applies only to the client.
    const auto slow = rawHttpExchange(server.port(), rawHttpRequest("GET", "/slow"));
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, "slow") << "a handler's own time is not the client's";
}

TEST(HttpServerLimits, RefusesConnectionsBeyondOneClientsShare)
{
    HttpServerSettings settings;
    settings.perClientConnectionLimit = 3;
    HttpServer server(settings);
    server.addHandler("/echo", echo);
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<RawHttpConnection>> held;
    for (unsigned i = 0; i < settings.perClientConnectionLimit; ++i) {
        held.push_back(std::make_unique<RawHttpConnection>(server.port()));
        // A request line without an end keeps each of the three connections open and waiting.
        ASSERT_TRUE(held.back()->send("GET /echo HTTP/1.1\r\n"));
    }
    // A fourth connection from the same address is expected to get no answer.
    EXPECT_FALSE(rawHttpExchange(server.port(), rawHttpRequest("GET", "/echo"))) << "one connection too many";

    // Destroying one held connection frees a place. The server may notice only later, so the
    // request is retried every 10 ms for up to 3 s.
    held.pop_back();
    std::optional<RawHttpResponse> answered;
    const auto giveUp = std::chrono::steady_clock::now() + 3s;
    while (!answered && std::chrono::steady_clock::now() < giveUp) {
        answered = rawHttpExchange(server.port(), rawHttpRequest("GET", "/echo"));
        if (!answered)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(answered) << "a closed connection frees its place";
    EXPECT_EQ(answered->status, 200);
}

TEST(HttpServerPort, TakenPortFailsToStart)
{
    for (const bool reuseAddress : { false, true }) {
        Listener other(reuseAddress);
        ASSERT_NE(other.port, 0);
        HttpServer server;
        // The port is held by another listening socket, so start must fail and leave the server
        // stopped.
        EXPECT_FALSE(server.start(QHostAddress::LocalHost, other.port)) << "other socket reuses: " << reuseAddress;
        EXPECT_FALSE(server.isRunning());
    }
}

TEST(HttpServerPort, StopClosesThePortAndAllowsAnImmediateRestart)
{
    HttpServer server;
    server.addHandler("/", [](const HttpRequest&) { return HttpResponse::text(200, "up"); });
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
    const quint16 port = server.port();
    ASSERT_TRUE(rawHttpExchange(port, rawHttpRequest("GET", "/")));
    server.stop();
    EXPECT_FALSE(server.isRunning());
    // After stop, a new connection to the old port must fail.
    EXPECT_FALSE(RawHttpConnection(port).isConnected());

    // Restarting on the same port right away must succeed, with the earlier connection only just
    // closed.
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, port)) << "connections just closed do not hold the port";
    const auto response = rawHttpExchange(port, rawHttpRequest("GET", "/"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "up");
}

TEST(HttpServerPort, ListensOnIPv4Only)
{
    HttpServer server;
    // Starting on the IPv6 loopback is expected to fail and leave the server stopped.
    EXPECT_FALSE(server.start(QHostAddress::LocalHostIPv6, 0));
    EXPECT_FALSE(server.isRunning());
}

} // namespace

#include "platform/net/HttpServer.h"

#include "support/RawHttp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// A handler that answers with the request it saw, one field per line.
HttpResponse echo(const HttpRequest& request)
{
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
    qsizetype largestChunk = 0;

    void add(QByteArray event)
    {
        std::lock_guard lock(mutex);
        events.append(std::move(event));
        changed.notify_all();
    }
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
    ~RecordingHandler() override { journal_.add("destroyed"); }

    void partBegan(const HttpPart& part) override
    {
        journal_.add("part " + part.fileName.value_or("-"));
        bytes_ = 0;
    }
    void partData(const char*, qsizetype size) override
    {
        bytes_ += size;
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
        ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
        port = server.port();
        ASSERT_NE(port, 0);
    }

    std::optional<RawHttpResponse> exchange(
        QByteArrayView method, QByteArrayView target, const QList<HttpHeader>& headers = {}, QByteArrayView body = {})
    {
        return rawHttpExchange(port, rawHttpRequest(method, target, headers, body));
    }

    Journal journal;
    quint16 port = 0;
    // Last, so that it stops, and its request threads end, before the journal goes.
    HttpServer server;
};

// A socket listening on 127.0.0.1, the way another program would hold a port.
class Listener {
public:
    explicit Listener(bool reuseAddress)
    {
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
        const auto response = exchange(method, "/echo");
        ASSERT_TRUE(response) << method;
        EXPECT_EQ(response->status, 200);
        EXPECT_TRUE(response->body.startsWith("method " + QByteArray(method) + "\npath /echo\n"));
        EXPECT_FALSE(response->header("Content-Type")) << "text bodies carry no type of their own";
    }
    for (const char* target : { "/", "/echo/", "/ECHO", "/%65cho", "/nowhere?echo" }) {
        const auto response = exchange("GET", target);
        ASSERT_TRUE(response) << target;
        EXPECT_EQ(response->status, 404) << target;
        EXPECT_EQ(response->body, "") << target;
    }
}

TEST_F(HttpServerTest, HandsOverTheQueryExactlyAsWritten)
{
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
        EXPECT_EQ(response->body, "method GET\npath /echo\n" + expected + "body []") << target.constData();
    }
}

TEST_F(HttpServerTest, BuffersSmallBodiesAndRefusesLargeOnes)
{
    const auto small = exchange("POST", "/echo", { { "Content-Type", "application/json" } }, R"({"name":"Rock"})");
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->body.endsWith(R"(body [{"name":"Rock"}])"));

    const QByteArray large(HttpServer::maximumBufferedBody + 1, 'x');
    const auto refused = exchange("POST", "/echo", {}, large);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 413);
}

TEST_F(HttpServerTest, StreamsMultipartPartsWithoutHoldingTheBody)
{
    const QByteArray big(8 * 1024 * 1024, 'a');
    const QByteArray body = multipartBody({ { "one.mp3", big }, { std::nullopt, "field" }, { "", "" } });
    const auto response = exchange("POST", "/parts", { multipartContentType() }, body);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "done");
    ASSERT_TRUE(journal.waitFor("destroyed"));
    std::lock_guard lock(journal.mutex);
    EXPECT_EQ(journal.events,
        QList<QByteArray>(
            { "part one.mp3", "ended 8388608", "part -", "ended 5", "part ", "ended 0", "respond 1", "destroyed" }));
    EXPECT_LT(journal.largestChunk, 1024 * 1024) << "parts arrive in pieces, not as a whole";
}

TEST_F(HttpServerTest, NonMultipartBodiesGiveNoParts)
{
    const QByteArray body = multipartBody({ { "one.mp3", "x" } });
    for (const char* contentType :
        { "application/octet-stream", "multipart/form-data", "multipart/mixed; boundary=b" }) {
        const auto response = exchange("POST", "/parts", { { "Content-Type", contentType } }, body);
        ASSERT_TRUE(response);
        ASSERT_TRUE(journal.waitFor("destroyed"));
        std::lock_guard lock(journal.mutex);
        EXPECT_EQ(journal.events, QList<QByteArray>({ "respond 0", "destroyed" })) << contentType;
        journal.events.clear();
    }
}

TEST_F(HttpServerTest, MalformedMultipartLeavesTheLastPartOpen)
{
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
    ASSERT_TRUE(connection.send(rawHttpRequest("POST", "/parts", { multipartContentType() }, body).first(300000)));
    ASSERT_TRUE(journal.waitFor("part big.mp3"));
    connection.abort();
    ASSERT_TRUE(journal.waitFor("destroyed"));
    std::lock_guard lock(journal.mutex);
    EXPECT_EQ(journal.events, QList<QByteArray>({ "part big.mp3", "destroyed" }));
}

TEST_F(HttpServerTest, StreamsFilesFromDiskWithTheirHeaders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.bin");
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    HttpServer files;
    files.addHandler("/file", [&](const HttpRequest&) {
        return std::move(*HttpResponse::fromFile(200, { { "Content-Type", "application/octet-stream" } }, path));
    });
    ASSERT_TRUE(files.start(QHostAddress::LocalHost, 0));
    const auto response = rawHttpExchange(files.port(), rawHttpRequest("GET", "/file"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->reason, "OK");
    EXPECT_EQ(response->header("Content-Type"), "application/octet-stream");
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
    ASSERT_TRUE(first.send(rawHttpRequest("GET", "/first")));
    const auto second = rawHttpExchange(concurrent.port(), rawHttpRequest("GET", "/second"));
    ASSERT_TRUE(second);
    const auto firstResponse = first.receive();
    ASSERT_TRUE(firstResponse);
    EXPECT_EQ(firstResponse->body, "after second");
}

TEST(HttpServerPort, TakenPortFailsToStart)
{
    for (const bool reuseAddress : { false, true }) {
        Listener other(reuseAddress);
        ASSERT_NE(other.port, 0);
        HttpServer server;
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
    EXPECT_FALSE(RawHttpConnection(port).isConnected());

    ASSERT_TRUE(server.start(QHostAddress::LocalHost, port)) << "connections just closed do not hold the port";
    const auto response = rawHttpExchange(port, rawHttpRequest("GET", "/"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "up");
}

TEST(HttpServerPort, ListensOnIPv4Only)
{
    HttpServer server;
    EXPECT_FALSE(server.start(QHostAddress::LocalHostIPv6, 0));
    EXPECT_FALSE(server.isRunning());
}

} // namespace

#pragma once

#include "platform/net/HttpMessage.h"

#include <QByteArray>
#include <QHostAddress>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

struct MHD_Daemon;
class ConnectionShares;
class HttpConnectionDeadlines;
class HttpConnectionGate;

// One request in progress: takes the parts of a multipart body as they arrive, then answers.
// Made, called and destroyed on the request's connection thread.
class HttpRequestHandler : public HttpPartReceiver {
public:
    void partBegan(const HttpPart&) override { }
    void partData(const char*, qsizetype) override { }
    void partEnded() override { }
    // Called once the whole body is in. Not called for a request whose connection broke off.
    virtual HttpResponse respond(const HttpRequest& request) = 0;
};

// What a client may take of the server: its time and its connections.
struct HttpServerSettings {
    // A request's head must be in this long after its connection opened.
    std::chrono::milliseconds headTimeout { 20'000 };
    // A body must bring at least bodyProgressBytes in every bodyTimeout, so that a client cannot
    // keep a request open by sending a byte now and then.
    std::chrono::milliseconds bodyTimeout { 20'000 };
    qsizetype bodyProgressBytes = 16 * 1024;
    // A connection without any traffic ends after this long, also while its answer goes out.
    std::chrono::seconds idleTimeout { 60 };
    unsigned connectionLimit = 256;
    // Connections from one address beyond this are refused at once. Well under the total, so that
    // one client cannot take every connection.
    unsigned perClientConnectionLimit = 16;
};

// The embedded HTTP/1.1 server, on libmicrohttpd. Routes by the exact path of the request target,
// for every method; an unknown path answers 404 without a body. Each connection is served on a
// thread of its own, at background priority, so handlers run concurrently; it carries requests one
// after another for as long as the client keeps it. A request whose head is malformed or ambiguous
// (see scanRequestHead) is answered 400 and its connection closed: every head is checked before
// the library reads it (HttpConnectionGate for a connection's first, HttpServedConnection after).
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Makes the handler of one request once its head (method, target, headers) is in.
    using HandlerFactory = std::function<std::unique_ptr<HttpRequestHandler>(const HttpRequest& head)>;
    // Looks at every request once its head is in; an answer it gives replaces the route's, and
    // the body is then read and dropped.
    using Guard = std::function<std::optional<HttpResponse>(const HttpRequest& head)>;

    // A body that is not multipart is held in memory up to this size; a larger one is answered
    // 413 without reaching the route.
    static constexpr qsizetype maximumBufferedBody = 1024 * 1024;

    explicit HttpServer(HttpServerSettings settings = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Routes are registered before start.
    void addHandler(const QByteArray& path, Handler handler);
    void addStreamingHandler(const QByteArray& path, HandlerFactory factory);
    void setGuard(Guard guard) { guard_ = std::move(guard); }

    // Listens on an IPv4 address and port (0 picks a free one). False when the socket cannot be
    // bound, for instance because another socket listens on the port.
    bool start(const QHostAddress& address, quint16 port);
    // Stops listening and closes every connection, waiting for their handlers to return.
    void stop();
    [[nodiscard]] bool isRunning() const { return gate_ != nullptr; }
    [[nodiscard]] quint16 port() const { return port_; }

private:
    friend struct HttpServerCallbacks;

    // What the gate found of the first request of the connection on `socket`, taken once.
    [[nodiscard]] std::optional<quint64> takeHandedOver(int socket);
    void forgetHandedOver(int socket);
    // The route's handler for a request, or one that gives the guard's answer or 404.
    [[nodiscard]] std::unique_ptr<HttpRequestHandler> handlerFor(const HttpRequest& head) const;

    const HttpServerSettings settings_;
    std::map<QByteArray, HandlerFactory> routes_;
    Guard guard_;
    // Made before the daemon and dropped after it, so they outlive every connection.
    std::unique_ptr<HttpConnectionDeadlines> deadlines_;
    std::unique_ptr<ConnectionShares> shares_;
    MHD_Daemon* daemon_ = nullptr;
    std::mutex handedOverMutex_;
    std::unordered_map<int, std::optional<quint64>> handedOver_;
    std::unique_ptr<HttpConnectionGate> gate_;
    quint16 port_ = 0;
};

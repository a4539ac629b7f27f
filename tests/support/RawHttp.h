#pragma once

#include "platform/net/HttpMessage.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <functional>
#include <optional>

// An answer as it came over the socket.
struct RawHttpResponse {
    int status = 0;
    QByteArray reason;
    QList<HttpHeader> headers;
    QByteArray body;

    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
};

// A plain TCP connection to 127.0.0.1, for sending requests byte for byte as written.
class RawHttpConnection {
public:
    // `timeout` bounds each wait for the server.
    explicit RawHttpConnection(quint16 port, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    ~RawHttpConnection();
    RawHttpConnection(const RawHttpConnection&) = delete;
    RawHttpConnection& operator=(const RawHttpConnection&) = delete;

    [[nodiscard]] bool isConnected() const { return fd_ >= 0; }
    bool send(QByteArrayView bytes);
    // Tells the server that nothing more will be sent, keeping the connection open for the answer.
    void finishSending();
    // Reads until the server closes the connection; none when no whole answer came.
    std::optional<RawHttpResponse> receive();
    // Reads one answer, which gives its length, and leaves the connection open; none when no whole
    // answer came. What came after it is kept for the next read.
    std::optional<RawHttpResponse> receiveOne();
    // Everything the server sent until it closed the connection; none when it did not close in time.
    std::optional<QByteArray> receiveUntilClosed();
    // Takes what has arrived without waiting; true once the server has closed the connection.
    bool closedByServer();
    // Drops the connection at once, with a reset rather than an orderly close.
    void abort();

private:
    // Reads on after what an earlier read left over until `enough` holds for what came or the
    // server closes the connection; none when a read fails.
    std::optional<QByteArray> receiveUntil(const std::function<bool(const QByteArray&)>& enough);

    int fd_ = -1;
    QByteArray early_;
};

// One request on a fresh connection; the request should ask for "Connection: close".
std::optional<RawHttpResponse> rawHttpExchange(quint16 port, QByteArrayView request);

// A request with Host 127.0.0.1 and Connection close; a body brings its Content-Length.
QByteArray rawHttpRequest(
    QByteArrayView method, QByteArrayView target, const QList<HttpHeader>& headers = {}, QByteArrayView body = {});

// The request without its "Connection: close", for a connection that carries more.
QByteArray keepingConnection(QByteArray request);

struct MultipartTestPart {
    std::optional<QByteArray> fileName;
    QByteArray bytes;
    QByteArray fieldName = "file";
};

inline constexpr const char* testBoundary = "----TunevaleTestBoundary7MA4YWxk";

// A multipart/form-data body with testBoundary, and the Content-Type that names it.
QByteArray multipartBody(const QList<MultipartTestPart>& parts);
HttpHeader multipartContentType();

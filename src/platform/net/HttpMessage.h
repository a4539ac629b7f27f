#pragma once

#include "platform/net/HttpQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct HttpHeader {
    QByteArray name;
    QByteArray value;
};

// The value of the first header called `name`, compared without regard to case.
[[nodiscard]] std::optional<QByteArray> headerValue(const QList<HttpHeader>& headers, QByteArrayView name);

struct HttpRequest {
    enum class Multipart {
        None, // the body is not multipart/form-data with a boundary
        Complete, // every part arrived, up to the closing delimiter
        Malformed, // the body broke the multipart format or ended early
    };

    QByteArray method;
    // "HTTP/1.1" or "HTTP/1.0".
    QByteArray version;
    // The request target as the client wrote it, and its path: the part before any "?".
    QByteArray target;
    QByteArray path;
    QList<HttpQueryItem> query;
    QList<HttpHeader> headers;
    // A body that is not multipart; a multipart body goes to the handler part by part instead.
    QByteArray body;
    Multipart multipart = Multipart::None;

    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
};

// One part of a multipart/form-data body, before its bytes.
struct HttpPart {
    QList<HttpHeader> headers;
    // The filename parameter of the part's Content-Disposition, unquoted.
    std::optional<QByteArray> fileName;
};

// Takes the parts of a multipart body one at a time, in order. A part that began and never ended
// (the body broke off or was malformed) is incomplete.
class HttpPartReceiver {
public:
    virtual ~HttpPartReceiver() = default;
    virtual void partBegan(const HttpPart& part) = 0;
    virtual void partData(const char* data, qsizetype size) = 0;
    virtual void partEnded() = 0;
};

// A file opened for reading, closed when dropped.
class HttpFileBody {
public:
    HttpFileBody() = default;
    HttpFileBody(int fd, qint64 size)
        : fd_(fd)
        , size_(size)
    { }
    HttpFileBody(HttpFileBody&& other) noexcept;
    HttpFileBody& operator=(HttpFileBody&& other) noexcept;
    ~HttpFileBody();

    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    [[nodiscard]] qint64 size() const { return size_; }
    // Hands the descriptor over to the caller.
    int release();

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// A body made piece by piece on the connection's thread: each call gives the next bytes, an empty
// array at the end, or none to break the connection off. Without a size the answer is chunked.
struct HttpStreamBody {
    std::function<std::optional<QByteArray>()> next;
    std::optional<qint64> size;
};

// An answer: a status, headers of its own, and a body of bytes, of a file streamed from disk, or
// of a stream.
// The reason phrase is the standard one of the status.
struct HttpResponse {
    int status = 200;
    QList<HttpHeader> headers;
    QByteArray body;
    HttpFileBody file;
    std::optional<HttpStreamBody> stream;

    // 200 with Content-Type "text/html".
    static HttpResponse html(QByteArray page);
    // A text body of its own, without a Content-Type.
    static HttpResponse text(int status, QByteArray text);
    static HttpResponse empty(int status);
    // The regular file at `path` as the body; none when it cannot be opened or is no regular file.
    static std::optional<HttpResponse> fromFile(int status, QList<HttpHeader> headers, const QString& path);
};

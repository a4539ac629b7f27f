/*
 * Speaks HTTP over a bare loopback socket, so tests send bytes exactly as written and see answers
 * as they arrive. RawHttpConnection owns one descriptor; fd_ is -1 after a failed socket or
 * connect and after abort, and every method treats that as no connection. Reading goes through
 * receiveUntil, which starts from early_, the bytes a previous receiveOne read past its answer;
 * receive reads until close, receiveOne stops at the length answerLength derives, and parsedAnswer
 * turns raw bytes into a RawHttpResponse. The free functions build request bytes, multipart bodies
 * among them.
 */
#include "support/RawHttp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

RawHttpConnection::RawHttpConnection(quint16 port, std::chrono::milliseconds wait)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A failed socket leaves fd_ at -1, so isConnected reports false and the other methods do
    // nothing.
    if (fd_ < 0)
        return;
    // A test never hangs on a server that stops answering.
    timeval timeout { time_t(wait.count() / 1000), suseconds_t(wait.count() % 1000 * 1000) };
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On a refused connect the descriptor is closed and fd_ reset, so the destructor does not
    // close it again and isConnected reads false.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawHttpConnection::~RawHttpConnection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawHttpConnection::send(QByteArrayView bytes)
{
    // A send may take only part of the bytes; the loop slides past what went and sends the rest.
    while (fd_ >= 0 && !bytes.isEmpty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the test program.
        const ssize_t sent = ::send(fd_, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes = bytes.sliced(sent);
    }
    return fd_ >= 0;
}

void RawHttpConnection::finishSending()
{
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_WR);
}

std::optional<QByteArray> RawHttpConnection::receiveUntil(const std::function<bool(const QByteArray&)>& enough)
{
    if (fd_ < 0)
        return std::nullopt;
    // Bytes a receiveOne read beyond its answer come first, and early_ is emptied so they are used
    // only once.
    QByteArray raw = std::exchange(early_, {});
    char buffer[65536];
    while (!enough(raw)) {
        const ssize_t received = ::recv(fd_, buffer, sizeof buffer, 0);
        // An orderly close and a reset both end the reading with what came so far; the caller
        // judges whether it is whole.
        if (received == 0 || (received < 0 && errno == ECONNRESET))
            break;
        // Any other error, the receive timeout among them, gives none.
        if (received < 0)
            return std::nullopt;
        raw.append(buffer, received);
    }
    return raw;
}

std::optional<QByteArray> RawHttpConnection::receiveUntilClosed()
{
    return receiveUntil([](const QByteArray&) { return false; });
}

bool RawHttpConnection::closedByServer()
{
    if (fd_ < 0)
        return true;
    char buffer[4096];
    for (;;) {
        // MSG_DONTWAIT drains what is queued without blocking; end of stream or a reset means
        // closed, and any other error, such as nothing queued yet, means still open.
        const ssize_t received = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (received == 0 || (received < 0 && errno == ECONNRESET))
            return true;
        if (received < 0)
            return false;
    }
}

namespace {
// The length of the whole answer at the start of `raw`, head and body, once its head is in.
std::optional<qsizetype> answerLength(const QByteArray& raw)
{
    // With the blank line found at index 34 and Content-Length: 5, the answer is 34 + 4 + 5 = 43
    // bytes; with no Content-Length it is the head alone.
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    qsizetype bodyLength = 0;
    for (const QByteArray& line : raw.first(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            bodyLength = line.sliced(15).trimmed().toLongLong();
    }
    return headEnd + 4 + bodyLength;
}

std::optional<RawHttpResponse> parsedAnswer(const QByteArray& raw)
{
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = raw.first(headEnd).split('\n');
    // "HTTP/1.1 404 Not Found" splits into version, code and reason words, and the status becomes
    // 404.
    const QList<QByteArray> statusLine = lines.front().trimmed().split(' ');
    if (statusLine.size() < 2)
        return std::nullopt;
    RawHttpResponse response;
    response.status = statusLine[1].toInt();
    // The reason is what follows the version, the code and their two spaces: 8 + 3 + 2 = 13
    // characters skipped leaves "Not Found".
    response.reason = lines.front().trimmed().sliced(statusLine[0].size() + statusLine[1].size() + 2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines split on \n keep their \r, which trimmed removes; lines with no colon, or one at
        // the start, are dropped.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            response.headers.append(
                HttpHeader { lines[i].first(colon).trimmed(), lines[i].sliced(colon + 1).trimmed() });
    }
    response.body = raw.sliced(headEnd + 4);
    // A body whose size differs from a stated Content-Length counts as no whole answer.
    if (const auto length = response.header("Content-Length"); length && length->toLongLong() != response.body.size())
        return std::nullopt;
    return response;
}
} // namespace

std::optional<RawHttpResponse> RawHttpConnection::receive()
{
    const std::optional<QByteArray> received = receiveUntilClosed();
    if (!received)
        return std::nullopt;
    return parsedAnswer(*received);
}

std::optional<RawHttpResponse> RawHttpConnection::receiveOne()
{
    // Enough once the head is in and the bytes reach the length it states.
    const auto whole = [](const QByteArray& raw) {
        const std::optional<qsizetype> length = answerLength(raw);
        return length && raw.size() >= *length;
    };
    const std::optional<QByteArray> raw = receiveUntil(whole);
    // Reading can end on a close before the answer is whole; that gives none rather than a partial
    // answer.
    if (!raw || !whole(*raw))
        return std::nullopt;
    const qsizetype length = *answerLength(*raw);
    // Bytes past this answer, such as a following pipelined answer, wait in early_ for the next
    // read.
    early_ = raw->sliced(length);
    return parsedAnswer(raw->first(length));
}

void RawHttpConnection::abort()
{
    if (fd_ < 0)
        return;
    // Lingering on with a zero timeout makes close send a reset rather than a FIN.
    linger reset { 1, 0 };
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd_);
    fd_ = -1;
}

std::optional<RawHttpResponse> rawHttpExchange(quint16 port, QByteArrayView request)
{
    RawHttpConnection connection(port);
    if (!connection.send(request))
        return std::nullopt;
    return connection.receive();
}

QByteArray rawHttpRequest(
    QByteArrayView method, QByteArrayView target, const QList<HttpHeader>& headers, QByteArrayView body)
{
    QByteArray request = method.toByteArray() + ' ' + target.toByteArray() + " HTTP/1.1\r\n";
    // Connection: close lets receive read to the end; keepingConnection removes exactly this line.
    request += "Host: 127.0.0.1\r\nConnection: close\r\n";
    for (const HttpHeader& header : headers)
        request += header.name + ": " + header.value + "\r\n";
    // A POST always states its length, 0 when it has no body; other methods state it only with a
    // body.
    if (!body.isEmpty() || method == "POST")
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n";
    request += body.toByteArray();
    return request;
}

QByteArray keepingConnection(QByteArray request)
{
    return request.replace("Connection: close\r\n", "");
}

QByteArray multipartBody(const QList<MultipartTestPart>& parts)
{
    QByteArray body;
    for (const MultipartTestPart& part : parts) {
        // Each part opens with the boundary line and ends with CRLF; the closing boundary carries
        // a trailing "--".
        body += QByteArray("--") + testBoundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + part.fieldName + '"';
        if (part.fileName)
            body += "; filename=\"" + *part.fileName + '"';
        body += "\r\nContent-Type: application/octet-stream\r\n\r\n";
        body += part.bytes + "\r\n";
    }
    body += QByteArray("--") + testBoundary + "--\r\n";
    return body;
}

HttpHeader multipartContentType()
{
    return { "Content-Type", QByteArray("multipart/form-data; boundary=") + testBoundary };
}

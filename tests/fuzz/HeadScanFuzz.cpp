// Request heads as a client might send them. The gate answers what scanRequestHead refuses; a
// head it passes goes on to libmicrohttpd, which must read it as the scan did: fed the head and
// the body that the scan's reading of its framing calls for, the library hands the request to its
// handler with that body and sends the handler's answer once, whole.
#include "platform/net/HttpHeadScan.h"

#include <microhttpd.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace {
// Longer bodies are not sent: the scan's reading of their length is plain digits either way.
constexpr quint64 largestBodySent = 64 * 1024;

// Names the condition that failed, since every failure ends in the same trap.
void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "failed: %s\n", what);
    __builtin_trap();
}
#define REQUIRE(condition) require(condition, #condition)

// Counts the body the library hands over, then answers with that count.
MHD_Result answerWithBodySize(void*, MHD_Connection* connection, const char*, const char*, const char*, const char*,
    size_t* uploadSize, void** context)
{
    if (!*context) {
        *context = new quint64(0);
        return MHD_YES;
    }
    auto& received = *static_cast<quint64*>(*context);
    if (*uploadSize > 0) {
        received += *uploadSize;
        *uploadSize = 0;
        return MHD_YES;
    }
    QByteArray text = "got " + QByteArray::number(received);
    MHD_Response* response = MHD_create_response_from_buffer(size_t(text.size()), text.data(), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, 200, response);
    MHD_destroy_response(response);
    return queued;
}

void forget(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode)
{
    delete static_cast<quint64*>(*context);
}

// The library's connections not yet closed: their threads linger a while after the answer.
std::atomic<int> openConnections = 0;

void countConnection(void*, MHD_Connection*, void**, MHD_ConnectionNotificationCode code)
{
    openConnections += code == MHD_CONNECTION_NOTIFY_STARTED ? 1 : -1;
}

// The server's own daemon settings: connections handed over, one thread each.
MHD_Daemon* daemon()
{
    static MHD_Daemon* const running = MHD_start_daemon(MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC
            | MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL,
        0, nullptr, nullptr, &answerWithBodySize, nullptr, MHD_OPTION_NOTIFY_COMPLETED, &forget, nullptr,
        MHD_OPTION_NOTIFY_CONNECTION, &countConnection, nullptr, MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(256 * 1024),
        MHD_OPTION_END);
    REQUIRE(running != nullptr);
    return running;
}

// Where the head ends: just after the line break of its first empty line.
qsizetype headSize(QByteArrayView bytes)
{
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', end + 1)) {
        const QByteArrayView next = bytes.sliced(end + 1);
        if (next.startsWith('\n'))
            return end + 2;
        if (next.startsWith("\r\n"))
            return end + 3;
    }
    return -1;
}

// The library's whole answer to `request`, read until it closes; none when it falls silent.
std::optional<QByteArray> exchange(const QByteArray& request)
{
    // A few at a time, so that a fast fuzzer does not pile up threads until one waits too long.
    while (openConnections > 8)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int sockets[2];
    REQUIRE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) == 0);
    sockaddr_in client {};
    client.sin_family = AF_INET;
    client.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    REQUIRE(
        MHD_add_connection(daemon(), sockets[1], reinterpret_cast<const sockaddr*>(&client), sizeof client) == MHD_YES);
    const timeval patience { 20, 0 };
    ::setsockopt(sockets[0], SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t taken
            = ::send(sockets[0], request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        REQUIRE(taken > 0 || errno == EINTR);
        sent += std::max<ssize_t>(taken, 0);
    }
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(sockets[0], buffer, sizeof buffer, 0);
        if (got == 0)
            break;
        // The fuzzer's own timer interrupts waits now and then.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(sockets[0]);
            return std::nullopt;
        }
        answer.append(buffer, got);
    }
    ::close(sockets[0]);
    return answer;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    HttpRequest head;
    if (scanRequestHead(bytes, &head) != HeadScan::Complete)
        return 0;
    const qsizetype headEnd = headSize(bytes);
    REQUIRE(headEnd > 0);

    QByteArray request = bytes.first(headEnd).toByteArray();
    quint64 bodySize = 0;
    if (const auto length = head.header("Content-Length")) {
        bodySize = length->toULongLong();
        if (bodySize > largestBodySent)
            return 0;
        request.append(QByteArray(qsizetype(bodySize), 'x'));
    } else if (head.header("Transfer-Encoding")) {
        bodySize = 3;
        request.append("3\r\nabc\r\n0\r\n\r\n");
    }

    const std::optional<QByteArray> answer = exchange(request);
    REQUIRE(answer.has_value());
    const QByteArray expectedBody = "got " + QByteArray::number(bodySize);
    // An interim answer to "Expect: 100-continue" may come first; then the handler's, and nothing more.
    QByteArrayView rest = *answer;
    if (rest.startsWith("HTTP/1.1 100 Continue\r\n\r\n"))
        rest = rest.sliced(25);
    REQUIRE(rest.startsWith("HTTP/1.1 200 OK\r\n") || rest.startsWith("HTTP/1.0 200 OK\r\n"));
    const qsizetype answerHeadEnd = rest.indexOf("\r\n\r\n");
    REQUIRE(answerHeadEnd > 0);
    const QByteArrayView answerHead = rest.first(answerHeadEnd + 2);
    const QByteArrayView answerBody = rest.sliced(answerHeadEnd + 4);
    REQUIRE(answerHead.indexOf("HTTP/", 1) < 0);
    REQUIRE(answerHead.contains("\r\nContent-Length: " + QByteArray::number(expectedBody.size()) + "\r\n"));
    REQUIRE(answerBody == expectedBody || (answerBody.isEmpty() && bytes.startsWith("HEAD ")));
    return 0;
}

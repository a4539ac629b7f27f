#include "platform/net/HttpServedConnection.h"

#include "platform/net/HttpHeadPeek.h"

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstddef>
#include <utility>
#include <vector>

namespace {
// The bytes the server has taken from the socket since it opened: received, less those still
// waiting. None when the kernel does not tell.
std::optional<quint64> bytesTakenFrom(int socket)
{
    // Bytes that arrive between the two reads of the waiting count make them differ: read again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int waitingBefore = 0;
        int waitingAfter = 0;
        tcp_info info {};
        socklen_t length = sizeof info;
        if (::ioctl(socket, SIOCINQ, &waitingBefore) != 0
            || ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0
            || ::ioctl(socket, SIOCINQ, &waitingAfter) != 0)
            return std::nullopt;
        if (length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
            return std::nullopt;
        if (waitingBefore == waitingAfter)
            return info.tcpi_bytes_received - quint64(waitingAfter);
    }
    return std::nullopt;
}

// Waits until the socket is readable, which it also becomes when it is shut down (by a deadline,
// or by the daemon as it stops); false for a failure.
bool awaitSocket(int socket, short& events)
{
    for (;;) {
        pollfd watched { socket, POLLIN | POLLRDHUP, 0 };
        if (::poll(&watched, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        events = watched.revents;
        return true;
    }
}
} // namespace

HttpServedConnection::HttpServedConnection(
    int socket, std::optional<quint64> firstRequestBytes, HttpConnectionDeadlines& deadlines)
    : socket_(socket)
    , deadlines_(deadlines)
    , deadline_(deadlines.opened(socket))
    , admittedBytes_(firstRequestBytes)
{ }

HttpServedConnection::~HttpServedConnection()
{
    deadlines_.closed(deadline_);
}

bool HttpServedConnection::takeCheckedHead()
{
    return std::exchange(headChecked_, false);
}

void HttpServedConnection::awaitNextHead()
{
    const std::optional<quint64> taken = bytesTakenFrom(socket_);
    if (!admittedBytes_ || !taken || *taken != *admittedBytes_) {
        end();
        return;
    }
    deadlines_.awaitingHead(deadline_);
    std::vector<char> buffer(PeekedHead::maximumHeadSize);
    for (;;) {
        short events = 0;
        if (!awaitSocket(socket_, events)) {
            end();
            break;
        }
        const PeekedHead head = peekRequestHead(socket_, buffer);
        if (head.state == PeekedHead::State::Nothing)
            continue;
        if (head.state == PeekedHead::State::Sound) {
            admittedBytes_ = head.requestBytes ? std::optional(*admittedBytes_ + *head.requestBytes) : std::nullopt;
            headChecked_ = true;
            break;
        }
        if (head.state == PeekedHead::State::Refused || head.state == PeekedHead::State::TooLarge) {
            refuse(head.state == PeekedHead::State::TooLarge ? 431 : 400);
            break;
        }
        // The client stopped sending before its head was whole: there is no request to answer.
        if (head.state == PeekedHead::State::Closed || (events & (POLLRDHUP | POLLHUP | POLLERR))) {
            end();
            break;
        }
        awaitMoreThan(socket_, head.seen);
    }
    awaitMoreThan(socket_, 0);
}

void HttpServedConnection::refuse(int status)
{
    const QByteArray answer = headRefusal(status);
    // The answer before this one has been taken by the kernel whole, so these few bytes fit.
    ::send(socket_, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(socket_, SHUT_WR);
    // What the client still sends is read and dropped until it closes, so that closing does not
    // reset the connection before the answer is read; the head deadline bounds the wait.
    awaitMoreThan(socket_, 0);
    char dropped[16 * 1024];
    short events = 0;
    while (awaitSocket(socket_, events)) {
        const ssize_t read = ::recv(socket_, dropped, sizeof dropped, MSG_DONTWAIT);
        if (read == 0 || (read < 0 && errno != EAGAIN && errno != EINTR))
            break;
    }
    end();
}

void HttpServedConnection::end()
{
    // The library then reads nothing more, and writes nothing more, before it closes.
    ::shutdown(socket_, SHUT_RDWR);
}

/*
 * One thread polls an eventfd, the listening socket and every connection not yet handed on. New
 * connections are counted in ConnectionShares and registered with the deadlines. Each readable
 * connection has its head peeked: a sound head is handed on unread, a bad or oversized one is
 * answered with 400 or 431 and drained until the client closes, and a partial one waits for more
 * bytes. A connection that leaves through end() releases both its share and its deadline entry. A
 * handed-on one drops its deadline entry, and its share passes to the taker unless handOver
 * refuses it.
 */
#include "platform/net/HttpConnectionGate.h"

#include "platform/net/ConnectionShares.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Connections waiting in the kernel for the gate to take them.
constexpr int backlog = 64;
} // namespace

std::unique_ptr<HttpConnectionGate> HttpConnectionGate::listen(
    const sockaddr_in& address, ConnectionShares& shares, HttpConnectionDeadlines& deadlines, HandOver handOver)
{
    // Non-blocking, so acceptAll can accept until accept4 reports that the queue is empty.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return nullptr;
    // On Linux this never lets a second socket listen on a port already listened on; it only lets
    // a restart bind while the connections just closed linger.
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // getsockname fills in the port the kernel chose; a port of 0 in `address` yields an ephemeral
    // one, which port() then reports.
    sockaddr_in bound = address;
    socklen_t length = sizeof bound;
    // The destructor writes to this counter to make poll return.
    const int wake = ::eventfd(0, EFD_CLOEXEC);
    // On any failed step both descriptors are closed before answering none.
    if (wake < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, backlog) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        ::close(listener);
        if (wake >= 0)
            ::close(wake);
        return nullptr;
    }
    // The constructor is private, hence new rather than make_unique.
    return std::unique_ptr<HttpConnectionGate>(
        new HttpConnectionGate(listener, wake, ntohs(bound.sin_port), shares, deadlines, std::move(handOver)));
}

HttpConnectionGate::HttpConnectionGate(int listener, int wake, quint16 port, ConnectionShares& shares,
    HttpConnectionDeadlines& deadlines, HandOver handOver)
    : listener_(listener)
    , wake_(wake)
    , port_(port)
    , shares_(shares)
    , deadlines_(deadlines)
    , handOver_(std::move(handOver))
    , buffer_(PeekedHead::maximumHeadSize)
    , thread_(&HttpConnectionGate::run, this)
{ }

HttpConnectionGate::~HttpConnectionGate()
{
    const quint64 one = 1;
    // A write of 1 makes the eventfd readable, and run() returns on seeing it.
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    // Joined before waiting_ is touched, because only the thread uses waiting_ while it runs.
    thread_.join();
    for (const Waiting& connection : waiting_)
        end(connection);
    ::close(listener_);
    ::close(wake_);
}

void HttpConnectionGate::run()
{
    std::vector<pollfd> watched;
    for (;;) {
        // Slots 0 and 1 are fixed, so waiting_[i] is polled at watched[i + 2].
        watched.assign({ { wake_, POLLIN, 0 }, { listener_, POLLIN, 0 } });
        for (const Waiting& connection : waiting_)
            watched.push_back({ connection.socket, POLLIN | POLLRDHUP, 0 });
        // An infinite timeout: a lapsed deadline shuts the socket down, which makes it readable
        // and wakes poll.
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            // Any other poll error ends the thread; its connections remain until the destructor
            // ends them.
            return;
        }
        // Checked first, so a stop request wins over any ready connection.
        if (watched[0].revents != 0)
            return;
        // Backwards, so that taking a connection out leaves the ones still to serve in place.
        for (size_t i = waiting_.size(); i-- > 0;) {
            const short events = watched[i + 2].revents;
            if (events == 0)
                continue;
            const Outcome outcome = serve(waiting_[i], events);
            if (outcome == Outcome::Ends)
                end(waiting_[i]);
            // HandedOver erases the entry without end(), because the socket now belongs to
            // handOver.
            if (outcome != Outcome::Waits)
                waiting_.erase(waiting_.begin() + qsizetype(i));
        }
        // Accepting after the loop keeps waiting_ aligned with watched during serving, since new
        // connections are appended and were not polled.
        if (watched[1].revents != 0)
            acceptAll();
    }
}

void HttpConnectionGate::acceptAll()
{
    for (;;) {
        sockaddr_in client {};
        socklen_t length = sizeof client;
        const int socket
            = ::accept4(listener_, reinterpret_cast<sockaddr*>(&client), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // EAGAIN means the queue is drained; any other error also stops this round.
        if (socket < 0)
            return;
        // A connection over either limit is closed at once, unanswered and never registered with
        // the deadlines.
        if (!shares_.take(ntohl(client.sin_addr.s_addr))) {
            ::close(socket);
            continue;
        }
        // opened() starts the head deadline for the new connection.
        waiting_.push_back({ socket, client, deadlines_.opened(socket) });
    }
}

HttpConnectionGate::Outcome HttpConnectionGate::serve(Waiting& connection, short events)
{
    if (connection.refused) {
        const ssize_t dropped = ::recv(connection.socket, buffer_.data(), buffer_.size(), 0);
        // Data or EAGAIN keeps draining; 0 (the client closed) or another error ends the
        // connection.
        return dropped > 0 || (dropped < 0 && errno == EAGAIN) ? Outcome::Waits : Outcome::Ends;
    }
    const PeekedHead head = peekRequestHead(connection.socket, buffer_);
    switch (head.state) {
    case PeekedHead::State::Nothing:
        return Outcome::Waits;
    case PeekedHead::State::Closed:
        return Outcome::Ends;
    case PeekedHead::State::Sound:
        // Resets the wait to any single byte before the socket leaves, so the taker is not held
        // back by the gate's raised mark.
        awaitMoreThan(connection.socket, 0);
        // The deadline entry is closed before handOver, which may close the socket.
        deadlines_.closed(connection.deadline);
        // A refusing handOver has closed the socket, so only the share is left to release.
        if (!handOver_(connection.socket, connection.client, head.requestBytes))
            shares_.release(ntohl(connection.client.sin_addr.s_addr));
        return Outcome::HandedOver;
    case PeekedHead::State::Refused:
        refuse(connection, 400);
        // Waits keeps the connection so that the client's remaining bytes are drained after the
        // answer.
        return Outcome::Waits;
    case PeekedHead::State::TooLarge:
        refuse(connection, 431);
        return Outcome::Waits;
    case PeekedHead::State::Incomplete:
        break;
    }
    // The client stopped sending before its head was whole: there is no request to answer.
    if (events & (POLLRDHUP | POLLHUP | POLLERR))
        return Outcome::Ends;
    // Raises the wake point past what was peeked: with 300 bytes seen, poll reports the socket
    // again only once at least 301 bytes are queued.
    awaitMoreThan(connection.socket, head.seen);
    return Outcome::Waits;
}

void HttpConnectionGate::refuse(Waiting& connection, int status)
{
    const QByteArray answer = headRefusal(status);
    // A fresh connection's send buffer takes these few bytes at once.
    ::send(connection.socket, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
    ::shutdown(connection.socket, SHUT_WR);
    // Any single byte now wakes the drain, whatever mark the peek had raised.
    awaitMoreThan(connection.socket, 0);
    connection.refused = true;
}

void HttpConnectionGate::end(const Waiting& connection)
{
    // The deadline entry goes first, as closed() must precede closing the socket.
    deadlines_.closed(connection.deadline);
    ::close(connection.socket);
    shares_.release(ntohl(connection.client.sin_addr.s_addr));
}

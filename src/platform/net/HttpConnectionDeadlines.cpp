/*
 * Each opened connection gets a duplicate descriptor and an atomic deadline in steady-clock ticks.
 * The connection's own thread moves that deadline through opened, headReceived, bodyReceived,
 * awaitingHead and answering. A watcher thread scans the map under the mutex at a fixed interval
 * and shuts down the socket of each connection whose deadline has passed. The map owns each
 * Connection until closed(), which must come before the server closes its own socket.
 */
#include "platform/net/HttpConnectionDeadlines.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>

using namespace std::chrono_literals;

namespace {
// The largest tick count, so a connection with this deadline is never due.
constexpr auto noDeadline = std::numeric_limits<std::chrono::steady_clock::rep>::max();
} // namespace

class HttpConnectionDeadlines::Connection {
public:
    explicit Connection(int ownSocket)
        : socket(ownSocket)
    { }

    // A descriptor of our own for the connection's socket: it names that socket until closed()
    // whenever the server closes its own, so a shutdown can never reach a later connection.
    const int socket;
    std::atomic<Clock::rep> deadline { noDeadline };
    // Body bytes since the deadline last moved; touched by the connection's thread only.
    qsizetype progress = 0;
};

HttpConnectionDeadlines::HttpConnectionDeadlines(
    std::chrono::milliseconds headTimeout, std::chrono::milliseconds bodyTimeout, qsizetype bodyProgressBytes)
    : headTimeout_(headTimeout)
    , bodyTimeout_(bodyTimeout)
    , bodyProgressBytes_(bodyProgressBytes)
    , watcher_(&HttpConnectionDeadlines::watch, this)
{ }

HttpConnectionDeadlines::~HttpConnectionDeadlines()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    // Joined before the remaining duplicates are closed, so the watcher no longer touches them.
    watcher_.join();
    for (const auto& [key, connection] : connections_) {
        if (connection->socket >= 0)
            ::close(connection->socket);
    }
}

HttpConnectionDeadlines::Connection* HttpConnectionDeadlines::opened(int socket)
{
    // fcntl returns -1 on failure; such a connection is then never shut down or closed here.
    auto connection = std::make_unique<Connection>(::fcntl(socket, F_DUPFD_CLOEXEC, 0));
    Connection* key = connection.get();
    // The deadline is set before the entry becomes visible to the watcher under the mutex.
    setDeadline(key, headTimeout_);
    std::lock_guard lock(mutex_);
    connections_.emplace(key, std::move(connection));
    return key;
}

void HttpConnectionDeadlines::closed(Connection* connection)
{
    std::lock_guard lock(mutex_);
    const auto found = connections_.find(connection);
    if (found == connections_.end())
        return;
    // Closing under the mutex the watcher also holds keeps it from shutting down a descriptor
    // number that a later opened() has reused.
    if (connection->socket >= 0)
        ::close(connection->socket);
    connections_.erase(found);
}

void HttpConnectionDeadlines::awaitingHead(Connection* connection)
{
    setDeadline(connection, headTimeout_);
}

void HttpConnectionDeadlines::headReceived(Connection* connection)
{
    connection->progress = 0;
    setDeadline(connection, bodyTimeout_);
}

void HttpConnectionDeadlines::bodyReceived(Connection* connection, qsizetype size)
{
    connection->progress += size;
    // Example: with bodyProgressBytes 65536 and reads of 16384 bytes, the deadline moves on every
    // fourth read; a slower trickle lets it lapse.
    if (connection->progress < bodyProgressBytes_)
        return;
    connection->progress = 0;
    setDeadline(connection, bodyTimeout_);
}

void HttpConnectionDeadlines::answering(Connection* connection)
{
    // The watcher treats noDeadline as never due, however long the answer takes.
    connection->deadline = noDeadline;
}

void HttpConnectionDeadlines::setDeadline(Connection* connection, std::chrono::milliseconds fromNow)
{
    connection->deadline = (Clock::now() + fromNow).time_since_epoch().count();
}

void HttpConnectionDeadlines::watch()
{
    // Often enough that a connection ends soon after its deadline, without waking for nothing.
    const auto interval = std::clamp(std::min(headTimeout_, bodyTimeout_) / 8, 1ms, 1000ms);
    // Example for the interval: timeouts of 10 s and 30 s give 10000 ms / 8 = 1250 ms, clamped to
    // 1000 ms; a 4 ms timeout gives 0 ms, raised to 1 ms.
    std::unique_lock lock(mutex_);
    // The predicate ends the loop as soon as stopped_ is set; otherwise each timeout runs one scan
    // with the lock held.
    while (!stopping_.wait_for(lock, interval, [this] { return stopped_; })) {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        for (const auto& [key, connection] : connections_) {
            Clock::rep due = connection->deadline;
            // The exchange succeeds only if the connection's thread has not moved the deadline
            // since it was read, so a just-renewed deadline is spared and each lapse acts once.
            if (due > now || !connection->deadline.compare_exchange_strong(due, noDeadline))
                continue;
            if (connection->socket >= 0)
                ::shutdown(connection->socket, SHUT_RDWR);
        }
    }
}

#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

// Ends the connections of clients that are too slow, so that a few of them cannot hold the server:
// a request's head must be in by a deadline, and a body must keep bringing bytes. A thread of its
// own shuts a late connection's socket down, which makes the connection's thread close it.
// Each connection is reported from one thread at a time; connections may be on any threads.
class HttpConnectionDeadlines {
public:
    class Connection;

    HttpConnectionDeadlines(
        std::chrono::milliseconds headTimeout, std::chrono::milliseconds bodyTimeout, qsizetype bodyProgressBytes);
    ~HttpConnectionDeadlines();
    HttpConnectionDeadlines(const HttpConnectionDeadlines&) = delete;
    HttpConnectionDeadlines& operator=(const HttpConnectionDeadlines&) = delete;

    // A connection on `socket` opened; its first request's head is due. Valid until closed().
    Connection* opened(int socket);
    // Called before the socket itself is closed.
    void closed(Connection* connection);
    // An answer has gone out on a connection kept open: its next request's head is due.
    void awaitingHead(Connection* connection);
    // The head is in; the body, if any, is due.
    void headReceived(Connection* connection);
    void bodyReceived(Connection* connection, qsizetype size);
    // The request is in and being answered: the client is no longer waited for.
    void answering(Connection* connection);

private:
    using Clock = std::chrono::steady_clock;

    void setDeadline(Connection* connection, std::chrono::milliseconds fromNow);
    void watch();

    const std::chrono::milliseconds headTimeout_;
    const std::chrono::milliseconds bodyTimeout_;
    const qsizetype bodyProgressBytes_;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::unordered_map<Connection*, std::unique_ptr<Connection>> connections_;
    std::thread watcher_;
};

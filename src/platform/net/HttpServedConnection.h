#pragma once

#include "platform/net/HttpConnectionDeadlines.h"

#include <QtGlobal>

#include <optional>

// One connection that libmicrohttpd serves, from the gate's hand-over to its close. It carries
// requests one after another, and the library reads no head that was not checked first: after an
// answer that keeps the connection open, the next head is peeked at and checked as the gate checks
// a first one, on the connection's own thread, before the library goes on. A request the library
// took from the socket unchecked, sent before the answer to the one before it, is never served:
// the connection ends instead.
class HttpServedConnection {
public:
    // `firstRequestBytes`: the first request's head and body, as the gate found them.
    HttpServedConnection(int socket, std::optional<quint64> firstRequestBytes, HttpConnectionDeadlines& deadlines);
    ~HttpServedConnection();
    HttpServedConnection(const HttpServedConnection&) = delete;
    HttpServedConnection& operator=(const HttpServedConnection&) = delete;

    [[nodiscard]] HttpConnectionDeadlines::Connection* deadline() const { return deadline_; }
    // True once for each head that was checked before the library read it.
    [[nodiscard]] bool takeCheckedHead();
    // Whether a request may follow the current one: not after a body in chunks, whose length on the
    // wire is not known.
    [[nodiscard]] bool mayCarryAnother() const { return admittedBytes_.has_value(); }
    // Called once an answer that keeps the connection open has gone out. Returns when the next head
    // has come whole and sound; or, having ended the connection, when the client closed, sent a
    // head that is refused (answered here) or sent its request early, or the socket was shut down
    // (by a deadline, or by the daemon as it stops).
    void awaitNextHead();

private:
    void refuse(int status);
    void end();

    const int socket_;
    HttpConnectionDeadlines& deadlines_;
    HttpConnectionDeadlines::Connection* const deadline_;
    // The bytes of every request let through so far, which the library must have taken by the
    // end of the last answer and no more.
    std::optional<quint64> admittedBytes_;
    bool headChecked_ = true;
};

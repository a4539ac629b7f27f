#pragma once

#include "platform/net/HttpConnectionDeadlines.h"
#include "platform/net/HttpHeadPeek.h"

#include <QtGlobal>

#include <netinet/in.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class ConnectionShares;

// Listens for the server's connections and reads each one's request head before libmicrohttpd
// does: the library serves some malformed heads, answers others twice and closes on the rest
// without a word. A head that scanRequestHead refuses, or one longer than PeekedHead::maximumHeadSize, is
// answered here and its connection closed; a sound one is handed on with its bytes still unread.
// The head is only peeked at (peekRequestHead), and the connection waited on until more than the bytes seen have
// come (SO_RCVLOWAT), so that one thread of its own serves every connection not yet handed on.
class HttpConnectionGate {
public:
    // Takes the connection's socket, true; or closes it, false. `requestBytes` is what the first
    // request holds, head and body; none when its body comes in chunks.
    using HandOver = std::function<bool(int socket, const sockaddr_in& client, std::optional<quint64> requestBytes)>;

    // Listens on `address`; none when it cannot. Each connection is counted in `shares` and timed
    // by `deadlines` while it waits here; both must outlive the gate.
    static std::unique_ptr<HttpConnectionGate> listen(
        const sockaddr_in& address, ConnectionShares& shares, HttpConnectionDeadlines& deadlines, HandOver handOver);
    // Stops listening and closes every connection not handed on.
    ~HttpConnectionGate();
    HttpConnectionGate(const HttpConnectionGate&) = delete;
    HttpConnectionGate& operator=(const HttpConnectionGate&) = delete;

    [[nodiscard]] quint16 port() const { return port_; }

private:
    struct Waiting {
        int socket;
        sockaddr_in client;
        HttpConnectionDeadlines::Connection* deadline;
        // Answered and refused: what the client still sends is read and dropped until it closes,
        // so that closing does not reset the connection before the answer is read.
        bool refused = false;
    };
    enum class Outcome { Waits, HandedOver, Ends };

    HttpConnectionGate(int listener, int wake, quint16 port, ConnectionShares& shares,
        HttpConnectionDeadlines& deadlines, HandOver handOver);
    void run();
    void acceptAll();
    Outcome serve(Waiting& connection, short events);
    void refuse(Waiting& connection, int status);
    void end(const Waiting& connection);

    const int listener_;
    // Written once to stop the thread.
    const int wake_;
    const quint16 port_;
    ConnectionShares& shares_;
    HttpConnectionDeadlines& deadlines_;
    const HandOver handOver_;
    std::vector<Waiting> waiting_;
    std::vector<char> buffer_;
    std::thread thread_;
};

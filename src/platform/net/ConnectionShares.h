#pragma once

#include <QtGlobal>

#include <mutex>
#include <unordered_map>

// How many connections the server holds, in all and from each client address, so that a few
// clients cannot take every connection. Any thread.
class ConnectionShares {
public:
    ConnectionShares(unsigned limit, unsigned perClientLimit)
        : limit_(limit)
        , perClientLimit_(perClientLimit)
    { }

    // Counts a new connection from the IPv4 address `client`; false, counting nothing, when either
    // limit is reached.
    bool take(quint32 client);
    // A counted connection has closed.
    void release(quint32 client);

private:
    const unsigned limit_;
    const unsigned perClientLimit_;
    std::mutex mutex_;
    unsigned total_ = 0;
    std::unordered_map<quint32, unsigned> perClient_;
};

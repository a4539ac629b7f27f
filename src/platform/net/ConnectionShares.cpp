/*
 * Counts connections overall and per client under one mutex; each successful take must be paired
 * with one release for the same address.
 */
#include "platform/net/ConnectionShares.h"

bool ConnectionShares::take(quint32 client)
{
    std::lock_guard lock(mutex_);
    // operator[] inserts a zero count for an unseen client; it is erased again when refused, so
    // the map holds only clients with connections.
    unsigned& held = perClient_[client];
    if (total_ >= limit_ || held >= perClientLimit_) {
        if (held == 0)
            perClient_.erase(client);
        return false;
    }
    ++held;
    ++total_;
    return true;
}

void ConnectionShares::release(quint32 client)
{
    std::lock_guard lock(mutex_);
    const auto found = perClient_.find(client);
    // An address with no counted connection is ignored and leaves the total untouched.
    if (found == perClient_.end())
        return;
    --total_;
    if (--found->second == 0)
        perClient_.erase(found);
}

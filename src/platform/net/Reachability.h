#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// Whether the network can be reached now: a route to any IPv4 address exists without first
// bringing up a connection. Code asks Reachability::shared(); tests install a FixedReachability.
class Reachability {
public:
    virtual ~Reachability() = default;
    [[nodiscard]] virtual bool isReachable() = 0;

    static Reachability& shared();
    // Installs `reachability` as the shared one (nullptr restores the system's). Not owned.
    static void setShared(Reachability* reachability);
};

// Asks the system's network information backend; where it has none, or it cannot tell, looks
// for an IPv4 default route on an up, non-loopback interface. Main thread only.
class SystemReachability final : public Reachability {
public:
    [[nodiscard]] bool isReachable() override;
};

class FixedReachability final : public Reachability {
public:
    explicit FixedReachability(bool reachable)
        : reachable_(reachable)
    { }
    [[nodiscard]] bool isReachable() override { return reachable_; }
    void set(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_;
};

// Reads an IPv4 routing table in the layout of /proc/net/route: true when it holds an up default
// route through an interface that `isUsableInterface` accepts.
[[nodiscard]] bool hasDefaultRoute(
    QByteArrayView routeTable, const std::function<bool(const QString& interfaceName)>& isUsableInterface);

#pragma once

#include "platform/net/HttpServer.h"
#include "platform/net/Reachability.h"

#include <QObject>
#include <QString>

#include <QHash>
#include <QMutex>

// What the help sheet's QML tests change around it, as the context property `helpVideo`: whether
// the network can be reached, and the help video's address, which points at pages served here on
// loopback that count how often they are asked for and forbid caching, so that every load shows.
class HelpVideoHarness : public QObject {
    Q_OBJECT
public:
    HelpVideoHarness();
    ~HelpVideoHarness() override;

    Q_INVOKABLE void setReachable(bool reachable);
    // A page of the server: "http://127.0.0.1:<port>/<name>".
    [[nodiscard]] Q_INVOKABLE QString pageAddress(const QString& name) const;
    // Any text at all, as the setting would hold it.
    Q_INVOKABLE void setHelpVideoURL(const QString& address);
    // How often the page of that name was asked for.
    [[nodiscard]] Q_INVOKABLE int requests(const QString& name) const;
    Q_INVOKABLE void resetRequests();

private:
    FixedReachability reachability_ { true };
    HttpServer server_;
    // Counted on the server's request threads.
    mutable QMutex mutex_;
    QHash<QString, int> requests_;
};

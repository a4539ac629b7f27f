/*
 * Opens a private session-bus connection per instance, optionally claims logind's well-known name
 * on it, and sends PrepareForSleep from logind's path and interface. A bus round trip after each
 * send lets the caller go on knowing that the signal has been dispatched.
 */
#include "support/FakeLogind.h"

#include <QDBusMessage>

namespace {
// Counts every instance made, so each one gets its own connection name; connecting again under a
// name already in use would hand back the existing connection.
int connections = 0;
}

FakeLogind::FakeLogind(Name name)
    : connectionName_(QStringLiteral("fakeLogind%1").arg(++connections))
    , connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_))
{
    if (name == Name::Held)
        holdsName_ = connection_.registerService(QStringLiteral("org.freedesktop.login1"));
}

FakeLogind::~FakeLogind()
{
    // Closing the connection also releases any name it held on the bus.
    QDBusConnection::disconnectFromBus(connectionName_);
}

void FakeLogind::prepareForSleep(bool sleeping)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    connection_.send(signal);
    // Without the round trip, the test could check the app before the bus had delivered the
    // signal.
    busRoundTrip(connection_);
}

void busRoundTrip(const QDBusConnection& connection)
{
    connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

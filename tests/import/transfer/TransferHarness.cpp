/*
 * Sets up what the transfer screen's QML tests change. Construction points new transfer servers at
 * loopback port 0 and installs a made-up Wi-Fi address. occupyPort and releasePort move the
 * default port onto and off a port held by occupier_. The destructor removes the interface
 * provider.
 */
#include "TransferHarness.h"

#include "import/transfer/TransferViewModel.h"
#include "platform/net/InterfaceAddresses.h"

#include <QTcpSocket>

TransferHarness::TransferHarness()
{
    TransferViewModel::setDefaultServerEndpoint(QHostAddress::LocalHost, 0);
    setWiFiAddress(QStringLiteral("192.168.1.24"));
}

TransferHarness::~TransferHarness()
{
    InterfaceAddresses::setProvider(nullptr);
}

void TransferHarness::occupyPort()
{
    // Listens once; a later call reuses the port already held.
    if (!occupier_.isListening() && !occupier_.listen(QHostAddress::LocalHost, 0))
        qWarning("Cannot listen on loopback: %s", qPrintable(occupier_.errorString()));
    // If listening failed, serverPort is 0, so the servers are sent to a free port again.
    TransferViewModel::setDefaultServerEndpoint(QHostAddress::LocalHost, occupier_.serverPort());
}

void TransferHarness::releasePort()
{
    occupier_.close();
    TransferViewModel::setDefaultServerEndpoint(QHostAddress::LocalHost, 0);
}

void TransferHarness::setWiFiAddress(const QString& address)
{
    const QByteArray dotted = address.toLatin1();
    InterfaceAddresses::setProvider([dotted]() -> std::optional<QList<InterfaceAddress>> {
        QList<InterfaceAddress> interfaces { InterfaceAddress::ipv4("lo", "127.0.0.1") };
        // An empty address leaves only loopback in the list.
        if (!dotted.isEmpty())
            interfaces.append(InterfaceAddress::ipv4("wlan0", dotted.constData()));
        return interfaces;
    });
}

bool TransferHarness::answers(int port) const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    // Waits up to two seconds for the connection.
    return socket.waitForConnected(2000);
}

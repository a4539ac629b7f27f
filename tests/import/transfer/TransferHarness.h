#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>

// What the transfer screen's QML tests change around the screen, as the context property
// `transfer`: its servers listen on a free port on loopback, a port can be taken first so that a
// start fails, and the machine's Wi-Fi address is made up (192.168.1.24 unless told otherwise).
class TransferHarness : public QObject {
    Q_OBJECT
public:
    TransferHarness();
    ~TransferHarness() override;

    // Listens on a free loopback port and sends the next screens' servers there.
    Q_INVOKABLE void occupyPort();
    Q_INVOKABLE void releasePort();
    // An empty address: no Wi-Fi interface.
    Q_INVOKABLE void setWiFiAddress(const QString& address);
    // Whether something accepts connections on the loopback port.
    [[nodiscard]] Q_INVOKABLE bool answers(int port) const;

private:
    QTcpServer occupier_;
};

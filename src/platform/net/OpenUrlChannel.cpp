#include "platform/net/OpenUrlChannel.h"

#include "platform/core/AppContainer.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr qsizetype maxUrlBytes = 64 * 1024;
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");
} // namespace

OpenUrlChannel::OpenUrlChannel(QString serverName, QObject* parent)
    : QObject(parent)
    , serverName_(std::move(serverName))
    , server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        }
    });
}

QString OpenUrlChannel::defaultServerName()
{
    const QByteArray root = AppContainer::rootPath().toUtf8();
    return QStringLiteral("tunevale-open-url-")
        + QString::fromLatin1(QCryptographicHash::hash(root, QCryptographicHash::Sha1).toHex().left(16));
}

bool OpenUrlChannel::listen()
{
    if (server_->listen(serverName_))
        return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalSocket probe;
    probe.connectToServer(serverName_);
    if (probe.waitForConnected(500))
        return false; // another instance is alive
    QLocalServer::removeServer(serverName_);
    return server_->listen(serverName_);
}

void OpenUrlChannel::readFrom(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxUrlBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxUrlBytes).trimmed();
    socket->write(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty())
        emit urlOpened(url);
}

bool OpenUrlChannel::handOff(const QUrl& url, const QString& serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(url.toEncoded() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == acknowledgement;
}

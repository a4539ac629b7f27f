#include "platform/net/OpenUrlChannel.h"

#include "platform/core/AppContainer.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

// A hand-off is the URLs, one encoded URL a line, then an empty line; the app answers "ok".
namespace {
constexpr qsizetype maxRequestBytes = 64 * 1024;
// The longest path a local socket's address holds (108 bytes with its terminating zero), less the
// room for the temporary folder beside it in which Qt first binds a socket that only its user reaches.
constexpr qsizetype maxSocketPathBytes = 107 - 24;
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::getuid();
}
} // namespace

OpenUrlChannel::OpenUrlChannel(QString serverName, QObject* parent)
    : QObject(parent)
    , serverName_(std::move(serverName))
    , server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            accept(socket);
    });
}

QString OpenUrlChannel::defaultServerName()
{
    // In the home, which only its user reaches; a home too deep for a socket's address has it in
    // the temporary folder under a name made from the home's path.
    const QString root = AppContainer::rootPath();
    const QString inHome = root + QStringLiteral("/.open-url");
    if (QFile::encodeName(inHome).size() <= maxSocketPathBytes)
        return inHome;
    return QStringLiteral("tunevale-open-url-")
        + QString::fromLatin1(QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

bool OpenUrlChannel::listen()
{
    QLocalServer::removeServer(serverName_);
    return server_->listen(serverName_);
}

void OpenUrlChannel::accept(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(*socket)) {
        socket->abort();
        return;
    }
    struct Request {
        QList<QUrl> urls;
        qsizetype bytes = 0;
    };
    auto request = std::make_shared<Request>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine();
            request->bytes += line.size();
            if (request->bytes > maxRequestBytes)
                break;
            if (line != "\n") {
                const QUrl url = QUrl::fromEncoded(line.trimmed(), QUrl::StrictMode);
                if (url.isValid() && !url.isEmpty())
                    request->urls.append(url);
                continue;
            }
            socket->write(acknowledgement);
            socket->flush();
            socket->disconnectFromServer();
            for (const QUrl& url : std::as_const(request->urls))
                emit urlOpened(url);
            emit frontRequested();
            return;
        }
        if (request->bytes + socket->bytesAvailable() > maxRequestBytes)
            socket->abort();
    });
}

bool OpenUrlChannel::handOff(const QList<QUrl>& urls, const QString& serverName, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())) || !peerIsThisUser(socket))
        return false;
    QByteArray request;
    for (const QUrl& url : urls)
        request += url.toEncoded() + '\n';
    socket.write(request + '\n');
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == acknowledgement;
}

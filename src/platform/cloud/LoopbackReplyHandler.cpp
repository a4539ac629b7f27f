/*
 * Listens on a loopback port for the browser's redirect, hands its URL to onRedirect and answers
 * the browser with a short HTML page. Each accepted connection is read with peek until the blank
 * line ending the request head has arrived, so a head split over several packets is read whole on
 * a later readyRead. Once the head is complete or too large, the socket is detached from the
 * handler, answered, and left to close and delete itself. Token answers from the code exchange
 * become tokensReceived only when readTokens accepts them.
 */
#include "platform/cloud/LoopbackReplyHandler.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// A request head longer than this is no browser's redirect.
constexpr qsizetype maximumHead = 16 * 1024;

// The connection no longer belongs to the listener: it ends by itself once answered, so that the
// answer goes out whatever becomes of the listener.
void detach(QTcpSocket* socket)
{
    // Later data on the connection is ignored, so the same connection is never answered twice.
    QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    // Without a parent the socket is not destroyed along with the handler; the disconnected
    // connection made on accept deletes it.
    socket->setParent(nullptr);
}

// Answers a detached connection with a page holding `text`.
void answer(QTcpSocket* socket, const QByteArray& status, const QString& text)
{
    const QByteArray page = "<html><head><title>" + QCoreApplication::applicationName().toHtmlEscaped().toUtf8()
        + "</title></head><body>" + text.toHtmlEscaped().toUtf8() + "</body></html>";
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
    socket->disconnectFromHost();
    // A socket that is already unconnected is scheduled for deletion here; one still writing is
    // deleted through its disconnected connection once the page has gone out.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}
} // namespace

LoopbackReplyHandler::LoopbackReplyHandler(QObject* parent)
    : QOAuthOobReplyHandler(parent)
    , server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, since one newConnection signal may stand for several.
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QIODevice::readyRead, this, [this, socket] { read(socket); });
        }
    });
}

bool LoopbackReplyHandler::listen()
{
    // Port 0 lets the system choose a free port. address_ changes only on success, so a failed
    // listen keeps the previous callback.
    if (!server_->listen(QHostAddress::LocalHost, 0))
        return false;
    address_ = QStringLiteral("http://127.0.0.1:%1/").arg(server_->serverPort());
    return true;
}

void LoopbackReplyHandler::close()
{
    server_->close();
}

void LoopbackReplyHandler::read(QTcpSocket* socket)
{
    // peek leaves the bytes in the socket, so an incomplete head is read again from its start when
    // more arrives. The one byte past the limit tells an over-long head from one of exactly the
    // limit.
    const QByteArray buffered = socket->peek(maximumHead + 1);
    const qsizetype end = buffered.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffered.size() > maximumHead) {
            detach(socket);
            answer(socket, "431 Request Header Fields Too Large", QStringLiteral("The request is too large."));
        }
        return;
    }
    detach(socket);
    // "GET /?query HTTP/1.1"
    const QList<QByteArray> line = buffered.left(buffered.indexOf("\r\n")).split(' ');
    // value(1) gives an empty target when the line has fewer parts, and an empty target then fails
    // the path check.
    const QByteArray target = line.value(1);
    const qsizetype question = target.indexOf('?');
    const QByteArray path = question < 0 ? target : target.left(question);
    // Only a GET of the root path counts as a redirect; anything else, such as a favicon request,
    // gets 404 and never reaches onRedirect.
    if (line.size() != 3 || line[0] != "GET" || path != "/") {
        answer(socket, "404 Not Found", QStringLiteral("Not found."));
        return;
    }
    QUrl redirect(address_);
    // The query is handed on as received, with its percent-encoding kept.
    if (question >= 0)
        redirect.setQuery(QString::fromLatin1(target.mid(question + 1)));
    // A copy: the redirect may end the listener.
    const auto handOn = onRedirect;
    answer(socket, "200 OK", handOn(redirect));
}

void LoopbackReplyHandler::networkReplyFinished(QNetworkReply* reply)
{
    if (const std::optional<QVariantMap> tokens = readTokens(*reply))
        emit tokensReceived(*tokens);
}

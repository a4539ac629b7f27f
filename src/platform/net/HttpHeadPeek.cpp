/*
 * Looks at the next request head in a socket without taking its bytes, and builds the answer to a
 * head that is refused. peekRequestHead peeks into the caller's buffer and runs scanRequestHead
 * over what it sees. It turns the result into a PeekedHead state; a buffer filled with no end of
 * head counts as too large. headRefusal builds the 400 or 431 reply that closes the connection.
 * awaitMoreThan raises the receive low-water mark so that a poll wakes only for new bytes.
 */
#include "platform/net/HttpHeadPeek.h"

#include "platform/core/Clock.h"
#include "platform/net/HttpHeadScan.h"

#include <QLocale>

#include <sys/socket.h>

#include <cerrno>

PeekedHead peekRequestHead(int socket, std::vector<char>& buffer)
{
    // MSG_PEEK leaves the bytes in the socket, so each call rescans the head from its start, and
    // MSG_DONTWAIT turns "nothing yet" into EAGAIN instead of a wait.
    const ssize_t seen = ::recv(socket, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
    if (seen < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return {};
    // Zero bytes means the peer closed; any other error is treated the same way.
    if (seen <= 0)
        return { PeekedHead::State::Closed };
    HttpRequest head;
    qsizetype length = 0;
    switch (scanRequestHead(QByteArrayView(buffer.data(), seen), &head, &length)) {
    case HeadScan::Complete: {
        PeekedHead sound { PeekedHead::State::Sound, seen };
        // A chunked body's length is unknown in advance, so requestBytes stays empty and no
        // further request is admitted.
        if (head.header("Transfer-Encoding"))
            return sound;
        // The scan has found every Content-Length a plain number, and all of them alike.
        sound.requestBytes = quint64(length) + head.header("Content-Length").value_or("0").toULongLong();
        return sound;
    }
    case HeadScan::Refused:
        return { PeekedHead::State::Refused, seen };
    case HeadScan::Incomplete:
        break;
    }
    // A full buffer without the end of the head: 32768 bytes seen in a 32768-byte buffer means the
    // head is longer than maximumHeadSize.
    if (seen == qsizetype(buffer.size()))
        return { PeekedHead::State::TooLarge, seen };
    return { PeekedHead::State::Incomplete, seen };
}

QByteArray headRefusal(int status)
{
    const bool tooLarge = status == 431;
    const QByteArray body = tooLarge ? "request head too large" : "bad request";
    // The C locale keeps day and month names in English whatever the system locale is.
    const QString date = QLocale::c().toString(Clock::shared().now().toUTC(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'");
    return "HTTP/1.1 " + QByteArray::number(status) + (tooLarge ? " Request Header Fields Too Large" : " Bad Request")
        + "\r\nDate: " + date.toLatin1() + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\n\r\n" + body;
}

void awaitMoreThan(int socket, qsizetype bytes)
{
    // Readable means at least SO_RCVLOWAT bytes wait: with 500 already seen, 501 is needed, so a
    // poll wakes only for a new byte; passing 0 gives 1, the usual setting.
    const int lowest = int(bytes) + 1;
    ::setsockopt(socket, SOL_SOCKET, SO_RCVLOWAT, &lowest, sizeof lowest);
}

/*
 * Turns a failed reply into a sentence for the user, while the raw status, body or error text goes
 * only to the console. It also reads Retry-After for 429 and 503 and words the wait. statusOf
 * yields 0 when the reply carries no HTTP status, and that 0 marks a failure with no HTTP answer.
 */
#include "platform/cloud/ServiceFailure.h"

#include "platform/core/Console.h"
#include "platform/net/RequestDeadline.h"

#include <QNetworkReply>

namespace {
int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}
} // namespace

QString serviceFailureText(const QString& service, const QNetworkReply& reply, const QByteArray& body)
{
    const int status = statusOf(reply);
    // With no status, the request either hit its time limit or never reached the service.
    if (status == 0) {
        if (timedOut(reply))
            return transportFailureText(reply);
        Console::print(QStringLiteral("[%1] %2").arg(service, reply.errorString()));
        return QStringLiteral("%1 could not be reached. Please check your network connection.").arg(service);
    }
    // The body is logged trimmed, only when there was an HTTP answer.
    Console::print(QStringLiteral("[%1] HTTP %2: %3").arg(service).arg(status).arg(QString::fromUtf8(body).trimmed()));
    switch (status) {
    case 429:
        return QStringLiteral("%1 has had too many requests. Please try again later.").arg(service);
    case 503:
        return QStringLiteral("%1 is unavailable right now. Please try again later.").arg(service);
    default:
        return QStringLiteral("%1 could not answer (error %2). Please try again later.").arg(service).arg(status);
    }
}

std::optional<qint64> retryAfterSeconds(const QNetworkReply& reply)
{
    const int status = statusOf(reply);
    // Only these two statuses are read for a wait. Any other status gives none, even if it carries
    // the header.
    if (status != 429 && status != 503)
        return std::nullopt;
    bool ok = false;
    // Only delta-seconds count. "120" gives 120, while an HTTP-date, "0" or "-5" give none.
    const qint64 seconds = reply.rawHeader("Retry-After").trimmed().toLongLong(&ok);
    if (!ok || seconds <= 0)
        return std::nullopt;
    return seconds;
}

QString waitBeforeRetryText(const QString& service, qint64 seconds)
{
    // The plural follows the number: 1 gives "1 second", 2 gives "2 seconds".
    return QStringLiteral("%1 asked for a pause. Please try again in %2 second%3.")
        .arg(service)
        .arg(seconds)
        .arg(seconds == 1 ? QString() : QStringLiteral("s"));
}

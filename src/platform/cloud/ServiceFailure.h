#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QNetworkReply;

// A failed answer of a cloud service's API in the app's words: too many requests, unavailable,
// another error status, the time limit, or a service that cannot be reached. The status and body
// as the service sent them go to the console only. `service` names it in the sentence.
[[nodiscard]] QString serviceFailureText(const QString& service, const QNetworkReply& reply, const QByteArray& body);
// The seconds a 429 or 503 answer asks the client to wait (Retry-After as delta-seconds); none
// when it does not say.
[[nodiscard]] std::optional<qint64> retryAfterSeconds(const QNetworkReply& reply);
// What a request asked for before the service's Retry-After has run out is answered with.
[[nodiscard]] QString waitBeforeRetryText(const QString& service, qint64 seconds);
// A download that ended without its file, for the file's row.
inline const QString downloadFailedText = QStringLiteral("Download failed. Please try again later.");

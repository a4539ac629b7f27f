#pragma once

#include <QNetworkAccessManager>
#include <QString>

#include <chrono>

class QNetworkReply;

// How long a cloud request may go without a byte either way before it is given up.
inline constexpr std::chrono::seconds requestTimeout { 60 };

// A network access manager whose every request is given up (aborted) once it has gone
// requestTimeout without a byte either way, timed by the shared Scheduler so that tests can run
// out the time without waiting.
class DeadlineNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override;
};

// Whether the reply was given up for its time limit.
[[nodiscard]] bool timedOut(const QNetworkReply& reply);
// What went wrong with a failed reply's transport, fit to show: the time-out, else Qt's text.
[[nodiscard]] QString transportFailureText(const QNetworkReply& reply);

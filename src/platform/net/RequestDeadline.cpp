/*
 * Attaches a RequestDeadline child to each reply the manager creates. The deadline reschedules one
 * Scheduler task on every sign of traffic; when a task runs out, it marks itself timed out and
 * aborts the reply. timedOut and transportFailureText later find that child to tell a time-out
 * from other failures.
 */
#include "platform/net/RequestDeadline.h"

#include "platform/core/Scheduler.h"

#include <QNetworkReply>
#include <QPointer>

#include <optional>

namespace {
// The time limit of one reply, which it owns. Each sign of traffic starts the time afresh.
class RequestDeadline : public QObject {
    Q_OBJECT
public:
    explicit RequestDeadline(QNetworkReply* reply)
        : QObject(reply)
        , reply_(reply)
    {
        connect(reply, &QNetworkReply::metaDataChanged, this, &RequestDeadline::restart);
        connect(reply, &QNetworkReply::readyRead, this, &RequestDeadline::restart);
        connect(reply, &QNetworkReply::uploadProgress, this, &RequestDeadline::restart);
        connect(reply, &QNetworkReply::finished, this, &RequestDeadline::stop);
        restart();
    }
    ~RequestDeadline() override { stop(); }

    [[nodiscard]] bool timedOut() const { return timedOut_; }

private:
    void restart()
    {
        // Cancels the previous task first, so at most one is pending. The scheduler is read again
        // because tests may have replaced it.
        stop();
        scheduler_ = &Scheduler::shared();
        QPointer<RequestDeadline> self(this);
        task_ = scheduler_->schedule(requestTimeout, [self] {
            if (!self)
                return;
            // Clears the task before aborting, so the stop that finished triggers does not cancel
            // the task that is now running.
            self->task_.reset();
            // Set before abort, so handlers that run during the abort already see the time-out.
            self->timedOut_ = true;
            self->reply_->abort();
        });
    }
    void stop()
    {
        // A scheduler that tests have replaced since may be gone; its task then never runs.
        if (task_ && &Scheduler::shared() == scheduler_)
            scheduler_->cancel(*task_);
        task_.reset();
    }

    QNetworkReply* reply_;
    // The scheduler of the running task.
    Scheduler* scheduler_ = nullptr;
    std::optional<Scheduler::TaskId> task_;
    bool timedOut_ = false;
};
} // namespace

QNetworkReply* DeadlineNetworkAccessManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* data)
{
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, data);
    new RequestDeadline(reply);
    return reply;
}

bool timedOut(const QNetworkReply& reply)
{
    // Replies not made by DeadlineNetworkAccessManager have no such child and read as not timed
    // out.
    const auto* deadline = reply.findChild<RequestDeadline*>(QString(), Qt::FindDirectChildrenOnly);
    return deadline && deadline->timedOut();
}

QString transportFailureText(const QNetworkReply& reply)
{
    return timedOut(reply) ? QStringLiteral("The request timed out.") : reply.errorString();
}

#include "RequestDeadline.moc"

/*
 * Streams an OAuthSession reply's 2xx body into a QSaveFile through a one-thread pool. Opening the
 * file, each appended piece and the final commit or discard are queued as tasks in that order. The
 * shared Sink carries the file and whether every write has succeeded so far.
 */
#include "platform/net/StreamedDownload.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThreadPool>

#include <memory>

namespace {
// One writer thread for every download, so that the pieces of a file are written in order. It
// goes with the application, which waits for the pieces still queued.
QThreadPool& fileWriter()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

// Made, used and dropped on the writer thread.
struct Sink {
    std::unique_ptr<QSaveFile> file;
    bool good = false;
};

bool isSuccess(const QNetworkReply* reply)
{
    // A reply without an HTTP status reads as 0, so it never counts as a success.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

void append(const std::shared_ptr<Sink>& sink, QByteArray bytes)
{
    if (bytes.isEmpty())
        return;
    fileWriter().start(
        [sink, bytes = std::move(bytes)] { sink->good = sink->good && sink->file->write(bytes) == bytes.size(); });
}
} // namespace

void streamToFile(OAuthSession& session, OAuthSession::MakeReply make, const QString& destination,
    std::function<void(qint64, qint64)> progress, std::function<void(bool)> completion, std::function<bool()> keep)
{
    auto sink = std::make_shared<Sink>();
    // Queued before the request is sent, so it runs before any append.
    fileWriter().start([sink, destination] {
        sink->file = std::make_unique<QSaveFile>(destination);
        sink->good = sink->file->open(QIODevice::WriteOnly);
    });
    session.send(
        [make, sink, progress](QNetworkAccessManager& network, const QString& token) {
            QNetworkReply* reply = make(network, token);
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, sink] {
                if (isSuccess(reply))
                    append(sink, reply->readAll());
            });
            QObject::connect(
                reply, &QNetworkReply::downloadProgress, reply, [reply, progress](qint64 received, qint64 total) {
                    if (isSuccess(reply))
                        progress(received, total);
                });
            return reply;
        },
        [sink, completion, keep](QNetworkReply* reply, const std::optional<QString>&) {
            // A null reply, a transport error or a non-2xx status all discard the file. Otherwise
            // any bytes still unread are appended last.
            const bool whole = reply && reply->error() == QNetworkReply::NoError && isSuccess(reply);
            if (whole)
                append(sink, reply->readAll());
            fileWriter().start([sink, whole, completion, keep] {
                // This expression short-circuits, so keep is asked only when the body is whole and
                // fully written.
                const bool saved = whole && sink->good && (!keep || keep()) && sink->file->commit();
                if (!saved) {
                    sink->file->cancelWriting();
                    // Committing after cancelWriting removes the temporary file and leaves the
                    // destination as it was.
                    sink->file->commit();
                }
                sink->file.reset();
                // Posted to the application object, so completion runs on the main thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [completion, saved] { completion(saved); }, Qt::QueuedConnection);
            });
        });
}

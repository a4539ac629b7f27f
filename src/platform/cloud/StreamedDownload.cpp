#include "platform/cloud/StreamedDownload.h"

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

int statusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(const QNetworkReply* reply)
{
    const int status = statusOf(reply);
    return status >= 200 && status < 300;
}

// The file of one download. The file and its state are made, used and dropped on the writer thread.
class FileSink {
public:
    static std::shared_ptr<FileSink> open(const QString& destination)
    {
        auto sink = std::make_shared<FileSink>();
        fileWriter().start([sink, destination] {
            sink->file_ = std::make_unique<QSaveFile>(destination);
            sink->good_ = sink->file_->open(QIODevice::WriteOnly);
        });
        return sink;
    }

    static void attach(const std::shared_ptr<FileSink>& sink, QNetworkReply* reply, const DownloadProgress& progress)
    {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, sink] {
            if (isSuccess(reply))
                append(sink, reply->readAll());
        });
        QObject::connect(
            reply, &QNetworkReply::downloadProgress, reply, [reply, progress](qint64 received, qint64 total) {
                if (isSuccess(reply))
                    progress(received, total);
            });
    }

    static void finish(const std::shared_ptr<FileSink>& sink, QNetworkReply* reply,
        std::function<void(const FileDownloadResult&)> completion, std::function<bool()> keep,
        const AnnouncedLength& announcedLength)
    {
        FileDownloadResult refused;
        const bool answered = reply && reply->error() == QNetworkReply::NoError && isSuccess(reply);
        if (answered)
            append(sink, reply->readAll());
        // Qt may report a body that broke off with the connection as complete, so its length
        // must also be the one the answer announced.
        const std::optional<qint64> length = answered ? lengthOf(*reply, announcedLength) : std::nullopt;
        const bool whole = answered && (!length || *length == sink->received_);
        if (answered && !whole)
            refused.description = QStringLiteral("Cut off after %1 of %2 bytes").arg(sink->received_).arg(*length);
        else if (!answered && reply)
            // The status rather than the reply's text, which names the address and so whatever
            // credentials it carries.
            refused.description
                = statusOf(reply) ? QStringLiteral("HTTP %1").arg(statusOf(reply)) : reply->errorString();
        fileWriter().start([sink, whole, refused, completion = std::move(completion), keep = std::move(keep)] {
            FileDownloadResult result = refused;
            if (whole) {
                const bool kept = sink->good_ && (!keep || keep());
                if (kept && sink->file_->commit()) {
                    result.kind = FileDownloadResult::Kind::Saved;
                } else {
                    result.kind = FileDownloadResult::Kind::NotSaved;
                    result.description = sink->file_->errorString();
                }
            }
            if (result.kind != FileDownloadResult::Kind::Saved) {
                sink->file_->cancelWriting();
                sink->file_->commit();
            }
            sink->file_.reset();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [completion, result] { completion(result); }, Qt::QueuedConnection);
        });
    }

private:
    static void append(const std::shared_ptr<FileSink>& sink, QByteArray bytes)
    {
        if (bytes.isEmpty())
            return;
        sink->received_ += bytes.size();
        fileWriter().start([sink, bytes = std::move(bytes)] {
            sink->good_ = sink->good_ && sink->file_->write(bytes) == bytes.size();
        });
    }

    // The length a whole body has: Content-Length, which Qt drops when it inflates the body, else
    // what the service announced.
    static std::optional<qint64> lengthOf(const QNetworkReply& reply, const AnnouncedLength& announcedLength)
    {
        bool known = false;
        const qint64 contentLength = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known)
            return contentLength;
        return announcedLength ? announcedLength(reply) : std::nullopt;
    }

    std::unique_ptr<QSaveFile> file_;
    bool good_ = false;
    // Bytes handed to the writer; counted on the main thread.
    qint64 received_ = 0;
};
} // namespace

void streamToFile(QNetworkReply* reply, const QString& destination, DownloadProgress progress,
    std::function<void(const FileDownloadResult&)> completion, std::function<bool()> keep)
{
    const std::shared_ptr<FileSink> sink = FileSink::open(destination);
    FileSink::attach(sink, reply, progress);
    QObject::connect(reply, &QNetworkReply::finished, reply,
        [sink, reply, completion = std::move(completion), keep = std::move(keep)] {
            reply->deleteLater();
            FileSink::finish(sink, reply, completion, keep, {});
        });
}

void streamToFile(OAuthSession& session, OAuthSession::MakeReply make, const QString& destination,
    DownloadProgress progress, std::function<void(bool)> completion, std::function<bool()> keep,
    AnnouncedLength announcedLength)
{
    const std::shared_ptr<FileSink> sink = FileSink::open(destination);
    session.send(
        [make, sink, progress](QNetworkAccessManager& network, const QString& token) {
            QNetworkReply* reply = make(network, token);
            FileSink::attach(sink, reply, progress);
            return reply;
        },
        [sink, completion, keep, announcedLength](QNetworkReply* reply, const std::optional<QString>&) {
            FileSink::finish(
                sink, reply,
                [completion](
                    const FileDownloadResult& result) { completion(result.kind == FileDownloadResult::Kind::Saved); },
                keep, announcedLength);
        });
}

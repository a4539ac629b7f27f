#include "platform/cloud/StreamedDownload.h"

#include "platform/net/RequestDeadline.h"

#include <QCoreApplication>
#include <QMetaEnum>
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
        const StatedSize& statedSize)
    {
        const bool answered = reply && reply->error() == QNetworkReply::NoError && isSuccess(reply);
        if (answered)
            append(sink, reply->readAll());
        FileDownloadResult refused;
        if (answered)
            refused.description = lengthFailure(*reply, statedSize, sink->received_);
        else if (reply)
            refused.description = failureOf(*reply);
        const bool whole = answered && refused.description.isEmpty();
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

    // Qt may report a body that broke off with the connection as complete, and a server may
    // announce fewer bytes than the file has: the body must be as long as both Content-Length
    // (which Qt drops when it inflates the body) and the stated size say. Empty when it is.
    static QString lengthFailure(const QNetworkReply& reply, const StatedSize& statedSize, qint64 received)
    {
        bool known = false;
        const qint64 contentLength = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        for (const std::optional<qint64> length :
            { known ? std::optional(contentLength) : std::nullopt, statedSize ? statedSize(reply) : std::nullopt }) {
            if (length && *length != received)
                return QStringLiteral("Received %1 bytes, expected %2").arg(received).arg(*length);
        }
        return {};
    }

    // The status rather than the reply's text, which may name the address and so whatever
    // credentials it carries; for a transport failure, its kind.
    static QString failureOf(const QNetworkReply& reply)
    {
        if (!isSuccess(&reply) && statusOf(&reply))
            return QStringLiteral("HTTP %1").arg(statusOf(&reply));
        if (timedOut(reply))
            return transportFailureText(reply);
        return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply.error()));
    }

    std::unique_ptr<QSaveFile> file_;
    bool good_ = false;
    // Bytes handed to the writer; counted on the main thread.
    qint64 received_ = 0;
};
} // namespace

void streamToFile(QNetworkReply* reply, const QString& destination, DownloadProgress progress,
    std::function<void(const FileDownloadResult&)> completion, std::function<bool()> keep, StatedSize statedSize)
{
    const std::shared_ptr<FileSink> sink = FileSink::open(destination);
    FileSink::attach(sink, reply, progress);
    QObject::connect(reply, &QNetworkReply::finished, reply,
        [sink, reply, completion = std::move(completion), keep = std::move(keep), statedSize = std::move(statedSize)] {
            reply->deleteLater();
            FileSink::finish(sink, reply, completion, keep, statedSize);
        });
}

void streamToFile(OAuthSession& session, OAuthSession::MakeReply make, const QString& destination,
    DownloadProgress progress, std::function<void(bool)> completion, std::function<bool()> keep, StatedSize statedSize)
{
    const std::shared_ptr<FileSink> sink = FileSink::open(destination);
    session.send(
        [make, sink, progress](QNetworkAccessManager& network, const QString& token) {
            QNetworkReply* reply = make(network, token);
            FileSink::attach(sink, reply, progress);
            return reply;
        },
        [sink, completion, keep, statedSize](QNetworkReply* reply, const std::optional<QString>&) {
            FileSink::finish(
                sink, reply,
                [completion](
                    const FileDownloadResult& result) { completion(result.kind == FileDownloadResult::Kind::Saved); },
                keep, statedSize);
        });
}

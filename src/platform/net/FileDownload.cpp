/*
 * Streams a network reply into a QSaveFile as it arrives, then either commits the temporary file
 * over the destination or discards it. The readyRead lambda holds a copy of the shared_ptr, so the
 * file stays alive while that connection to the reply does.
 */
#include "platform/net/FileDownload.h"

#include <QNetworkReply>
#include <QSaveFile>

namespace {
int statusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(const QNetworkReply* reply)
{
    const int status = statusOf(reply);
    // A missing status attribute converts to 0, so a reply without an HTTP answer counts as a
    // failure.
    return status >= 200 && status < 300;
}
} // namespace

void streamReplyToFile(QNetworkReply* reply, const std::shared_ptr<QSaveFile>& file,
    std::function<void(qint64 received, qint64 total)> progress)
{
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, file] {
        // The body of a non-2xx answer, such as an error page, is never written to the file.
        if (isSuccess(reply))
            file->write(reply->readAll());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, progress](qint64 got, qint64 total) {
        // Qt reports a total of -1 when the size is unknown, so such progress is not passed on.
        if (total > 0 && isSuccess(reply))
            progress(got, total);
    });
}

FileDownloadResult finishFileDownload(QNetworkReply* reply, QSaveFile& file)
{
    FileDownloadResult result;
    // A null reply takes this branch with an empty description and kind Refused.
    if (!reply || reply->error() != QNetworkReply::NoError || !isSuccess(reply)) {
        // The status rather than the reply's text, which names the address and so whatever
        // credentials it carries.
        if (reply)
            result.description
                = statusOf(reply) ? QStringLiteral("HTTP %1").arg(statusOf(reply)) : reply->errorString();
        // After cancelWriting, commit discards the temporary file and leaves the destination as it
        // was.
        file.cancelWriting();
        file.commit();
        return result;
    }
    // Reads whatever readyRead had not yet delivered before committing.
    file.write(reply->readAll());
    if (!file.commit()) {
        result.kind = FileDownloadResult::Kind::NotSaved;
        result.description = file.errorString();
        return result;
    }
    result.kind = FileDownloadResult::Kind::Saved;
    return result;
}

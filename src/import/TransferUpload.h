#pragma once

#include "platform/net/HttpServer.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// One "/upload" request: writes each accepted part into the target folder as it streams in.
// A part goes to a hidden temporary file beside its target and is renamed over the target only
// once complete, so a broken connection or a full disk leaves an existing song as it was and no
// partial file. The answer is "OK" only when every part of the request was stored.
class TransferUpload final : public HttpRequestHandler {
public:
    // `ended` runs when the request is over, whatever became of it.
    TransferUpload(QString folder, QSet<QString> extensions, std::function<void()> ended);
    ~TransferUpload() override;
    TransferUpload(const TransferUpload&) = delete;
    TransferUpload& operator=(const TransferUpload&) = delete;

    void partBegan(const HttpPart& part) override;
    void partData(const char* data, qsizetype size) override;
    void partEnded() override;
    HttpResponse respond(const HttpRequest& request) override;

private:
    struct Failure {
        int status;
        QByteArray text;
    };

    // The answer to a failed open, write or rename.
    static Failure failureOf(int error);

    void openTemporaryFile(const QString& name);
    // Keeps the first failure of the request, which becomes its answer.
    void fail(Failure failure);
    void discardTemporaryFile();

    const QString folder_;
    const QSet<QString> extensions_;
    const std::function<void()> ended_;
    int fd_ = -1;
    QByteArray temporaryPath_;
    QByteArray targetPath_;
    qsizetype parts_ = 0;
    std::optional<Failure> failure_;
};

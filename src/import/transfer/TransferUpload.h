#pragma once

#include "platform/net/HttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// One "/upload" request: writes each accepted part into the target folder as it streams in.
// A part goes to a hidden temporary file beside its target, and the complete parts are renamed
// over their targets only once the whole request is in: a request that breaks off, stalls or ends
// malformed, even after its last part, and a full disk leave existing songs as they were and no
// partial file. The answer is "OK" only when every part of the request was stored; of parts with
// the same name, the last. A name that songFileNameFault refuses is answered 400 with its reason;
// the others are kept in composed form (songFileNameIn).
class TransferUpload final : public HttpRequestHandler {
public:
    // `ended` runs when the request is over, whatever became of it, with the paths of the files
    // it stored.
    TransferUpload(QString folder, QSet<QString> extensions, std::function<void(const QStringList&)> ended);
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

    // A part written whole, waiting for the end of the request.
    struct WrittenPart {
        QByteArray temporaryPath;
        QByteArray targetPath;
    };

    // The answer to a failed open, write or rename.
    static Failure failureOf(int error);

    void openTemporaryFile(const QString& name);
    void storeWrittenParts();
    // Keeps the first failure of the request, which becomes its answer.
    void fail(Failure failure);
    void discardOpenFile();
    void discardTemporaryFiles();
    static void removeTemporaryFile(const QByteArray& path);

    const QString folder_;
    const QSet<QString> extensions_;
    const std::function<void(const QStringList&)> ended_;
    int fd_ = -1;
    QByteArray temporaryPath_;
    QByteArray targetPath_;
    // One part per target, the last of that name.
    std::vector<WrittenPart> written_;
    QHash<QByteArray, size_t> writtenByTarget_;
    QStringList stored_;
    qsizetype parts_ = 0;
    std::optional<Failure> failure_;
};

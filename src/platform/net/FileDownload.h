#pragma once

#include <QString>

#include <functional>
#include <memory>

class QNetworkReply;
class QSaveFile;

// A download into a file through a temporary file beside it: the bytes of a 2xx answer are
// written as they arrive, and the destination is replaced only once the whole answer is in.
struct FileDownloadResult {
    enum class Kind {
        Saved,
        // The transport failed or the answer was not 2xx; `description` says which.
        Refused,
        // The answer came whole but could not take the destination's place.
        NotSaved,
    };
    Kind kind = Kind::Refused;
    QString description;
};

// Writes the reply's body to `file` while its status is 2xx, and reports the progress of a 2xx
// answer that announced its size.
void streamReplyToFile(QNetworkReply* reply, const std::shared_ptr<QSaveFile>& file,
    std::function<void(qint64 received, qint64 total)> progress);
// Once the reply has finished (or none came): keeps the file or drops the temporary one.
[[nodiscard]] FileDownloadResult finishFileDownload(QNetworkReply* reply, QSaveFile& file);

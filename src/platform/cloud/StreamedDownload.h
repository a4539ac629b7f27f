#pragma once

#include "platform/cloud/OAuthSession.h"

#include <QString>

#include <functional>
#include <optional>

class QNetworkReply;

struct FileDownloadResult {
    enum class Kind {
        Saved,
        // The transport failed, the answer was not 2xx, or its body was not the whole file;
        // `description` says which.
        Refused,
        // The answer came whole but could not take the destination's place.
        NotSaved,
    };
    Kind kind = Kind::Refused;
    QString description;
};

using DownloadProgress = std::function<void(qint64 received, qint64 total)>;
// The size of the file as the service states it apart from Content-Length (in a header of its
// own, or in its listing); none when it does not say.
using StatedSize = std::function<std::optional<qint64>(const QNetworkReply& reply)>;

// Downloads into `destination`. The body goes, piece by piece as it arrives, to a temporary file
// beside the destination, written on a thread of its own; the file replaces the destination only
// once a whole 2xx answer is in, with as many bytes as Content-Length and `statedSize` say where
// they do, else it is removed and the destination is left as it was.
// Progress (bytes received so far, the answer's length or -1) and the completion come on the main
// thread; progress only for a 2xx answer. `keep`, when given, is asked on the writer thread just
// before the file would be put in place: false drops it.

// The answer of `reply`, which the download deletes once it is done.
void streamToFile(QNetworkReply* reply, const QString& destination, DownloadProgress progress,
    std::function<void(const FileDownloadResult&)> completion, std::function<bool()> keep = {},
    StatedSize statedSize = {});
// The answer of a request made through `session`, so with its token and its refresh on a 401.
void streamToFile(OAuthSession& session, OAuthSession::MakeReply make, const QString& destination,
    DownloadProgress progress, std::function<void(bool succeeded)> completion, std::function<bool()> keep = {},
    StatedSize statedSize = {});

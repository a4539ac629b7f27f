#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class OAuthSession;
class QJsonObject;

// One metadata record of a folder listing.
struct DropboxEntry {
    enum class Kind { Folder, File, Deleted };
    Kind kind = Kind::File;
    QString name;
    std::optional<QString> pathLower;
};

// The value of a Dropbox-API-Arg header: compact JSON with every character from 0x7F on written
// as \uXXXX, since HTTP header values carry ASCII only.
[[nodiscard]] QByteArray dropboxApiArg(const QJsonObject& argument);

// The authorized Dropbox API client: every call goes out with the session's token. Answers
// arrive on the main thread.
class DropboxClient {
public:
    using ListCompletion
        = std::function<void(std::optional<QList<DropboxEntry>> entries, std::optional<QString> error)>;
    using Progress = std::function<void(double fractionCompleted)>;
    using DownloadCompletion = std::function<void(bool succeeded)>;

    explicit DropboxClient(OAuthSession& session);

    // The folder's listing, every page of it: not recursive, without media information, deleted
    // entries or shared-members flags, with mounted folders and non-downloadable files. Until the
    // time a 429 or 503 asked to wait has passed, it answers so without asking Dropbox.
    void listFolder(const QString& path, ListCompletion completion);
    // Streams the latest revision of the file at `pathLower` to `destination` (see streamToFile).
    void download(
        const QString& pathLower, const QString& destination, Progress progress, DownloadCompletion completion);

private:
    // Asks for one page, then follows the cursor while Dropbox has more.
    void listPage(
        const QString& endpoint, const QJsonObject& argument, QList<DropboxEntry> sofar, ListCompletion completion);

    OAuthSession& session_;
    std::optional<QDateTime> retryNotBefore_;
};

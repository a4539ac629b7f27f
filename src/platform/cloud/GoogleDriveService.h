#pragma once

#include "platform/cloud/OAuthSession.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One file resource of Drive v3, as far as it is read here; each field may be absent.
struct DriveFile {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> mimeType;
    std::optional<qint64> size;
};

// A files.list query: the search expression and the field selection.
struct DriveFilesListQuery {
    QString q;
    QString fields;
};

// The Drive v3 REST client: runs queries and downloads with the user's authorizer. Main thread;
// answers come on the main thread.
class GoogleDriveService {
public:
    using ListCompletion = std::function<void(std::optional<QList<DriveFile>> files, std::optional<QString> error)>;
    using Progress = std::function<void(qint64 totalReceived)>;
    using DownloadCompletion = std::function<void(bool succeeded)>;

    void setAuthorizer(OAuthSession* authorizer) { authorizer_ = authorizer; }
    [[nodiscard]] OAuthSession* authorizer() const { return authorizer_; }
    // Whether files.list follows nextPageToken itself and answers once with every page.
    void setShouldFetchNextPages(bool value) { shouldFetchNextPages_ = value; }

    // Lists; with page following on, a failure of any page fails the whole listing.
    void executeFilesList(const DriveFilesListQuery& query, ListCompletion completion);
    // The file's content (files.get with alt=media) streamed to `destination` (see streamToFile);
    // any status from 300 on, or a body of another length than the listed `size`, is a failure.
    // Nothing is put in place once `owner` has gone.
    void downloadMedia(const QString& fileId, std::optional<qint64> size, const QString& destination,
        std::weak_ptr<const void> owner, Progress progress, DownloadCompletion completion);

private:
    QPointer<OAuthSession> authorizer_;
    bool shouldFetchNextPages_ = false;
};

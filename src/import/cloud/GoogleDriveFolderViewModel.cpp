/*
 * Lists one Google Drive folder through the shared GoogleDriveSession's API object and downloads
 * audio files from it into the Transfer folder. Without that object, load shows the signed-out
 * text and the button offers to sign in. retryOrSignIn then sets signInRequested_ and emits
 * signInRequested. When the session later gains an API object, the flag is cleared and the folder
 * lists again. Replies reach the model through QPointer captures, so a destroyed screen ignores
 * them.
 */
#include "import/cloud/GoogleDriveFolderViewModel.h"

#include "import/cloud/CloudDownloads.h"
#include "import/cloud/GoogleDriveAPI.h"
#include "import/cloud/GoogleDriveSession.h"
#include "platform/core/ByteCountFormatter.h"
#include "store/SongFileName.h"
#include "store/TransferFolder.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace {
const QString signedOutText = QStringLiteral("Your Google Drive sign-in has ended. Sign in to see your files.");
const QString folderMimeType = QStringLiteral("application/vnd.google-apps.folder");
} // namespace

// Each file's MIME type must match an entry exactly. The folder type is included so that
// sub-folders pass the filter. A file with no MIME type is compared as empty and dropped.
const QStringList GoogleDriveFolderViewModel::supportedMimeTypes { QStringLiteral("audio/ac3"), folderMimeType,
    QStringLiteral("audio/x-aiff"), QStringLiteral("audio/x-wav"), QStringLiteral("audio/basic"),
    QStringLiteral("audio/flac"), QStringLiteral("audio/x-m4a"), QStringLiteral("audio/mpeg") };

QString driveDestinationName(const QString& name)
{
    return cloudFileName(name);
}

GoogleDriveFolderViewModel::GoogleDriveFolderViewModel(QObject* parent)
    : CloudFolderModel(parent)
{
    connect(this, &CloudFolderModel::errorMessageChanged, this, &GoogleDriveFolderViewModel::errorButtonTitleChanged);
    // Every session change makes the title be read again. The flag is tested and cleared only
    // while an API object is present, so a change to signed-out leaves the request pending, and
    // the next change to signed-in lists once.
    connect(&GoogleDriveSession::shared(), &GoogleDriveSession::googleAPIsChanged, this, [this] {
        emit errorButtonTitleChanged();
        if (GoogleDriveSession::shared().googleAPIs() && std::exchange(signInRequested_, false))
            load();
    });
}

GoogleDriveFolderViewModel::GoogleDriveFolderViewModel(const QString& folderId, QObject* parent)
    : GoogleDriveFolderViewModel(parent)
{
    setFolderId(folderId);
}

QVariantList GoogleDriveFolderViewModel::filesValue() const
{
    QVariantList list;
    for (const DriveFile& file : files_) {
        const bool isFolder = file.mimeType == folderMimeType;
        // A missing name is passed as null. A folder gets a null subtitle. A missing or negative
        // size shows as zero bytes through qMax, and a missing name gives the destination an empty
        // name.
        list.append(QVariantMap {
            { QStringLiteral("id"), file.id.value_or(QString()) },
            { QStringLiteral("name"), file.name ? QVariant(*file.name) : QVariant::fromValue(nullptr) },
            { QStringLiteral("isFolder"), isFolder },
            { QStringLiteral("subtitle"),
                isFolder ? QVariant::fromValue(nullptr)
                         : ByteCountFormatter::fileSizeText(quint64(qMax<qint64>(0, file.size.value_or(0)))) },
            { QStringLiteral("destinationName"), driveDestinationName(file.name.value_or(QString())) },
        });
    }
    return list;
}

void GoogleDriveFolderViewModel::setFolderId(const QString& folderId)
{
    if (assignOnce(folderId_, folderIdSet_, folderId))
        emit folderIdChanged();
}

void GoogleDriveFolderViewModel::load()
{
    const std::shared_ptr<GoogleDriveAPI> api = GoogleDriveSession::shared().googleAPIs();
    if (!api) {
        // Nothing is requested. Loading and the current files stay as they were; only the message
        // changes.
        setErrorMessage(signedOutText);
        return;
    }
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    QPointer<GoogleDriveFolderViewModel> self(this);
    api->listFiles(folderId_, [self](std::optional<QList<DriveFile>> listed, std::optional<QString> error) {
        if (!self)
            return;
        self->setIsLoading(false);
        // A failed listing says why over the list it keeps; a refused sign-in has ended the session.
        if (error || !listed) {
            self->setErrorMessage(GoogleDriveSession::shared().googleAPIs()
                    ? error.value_or(QStringLiteral("Google Drive sent no listing. Please try again."))
                    : signedOutText);
            return;
        }
        QList<DriveFile> kept;
        for (const DriveFile& file : std::as_const(*listed)) {
            if (supportedMimeTypes.contains(file.mimeType.value_or(QString())))
                kept.append(file);
        }
        // A successful listing replaces files_ and emits even when nothing changed.
        self->files_ = std::move(kept);
        emit self->filesChanged();
    });
}

void GoogleDriveFolderViewModel::download(const DriveFile& file)
{
    const std::shared_ptr<GoogleDriveAPI> api = GoogleDriveSession::shared().googleAPIs();
    const std::optional<QString> folder = FileManager::transferFolderPath();
    // Without a name, an id, a session, a Transfer folder or an acceptable file name, nothing
    // starts and no progress row appears.
    if (!file.name || !file.id || !api || !folder || !isDownloadableName(*file.name))
        return;
    const QString name = *file.name;
    const QString destination = *folder + u'/' + driveDestinationName(name);
    // A file already at the destination is never overwritten: no download starts and its row shows
    // no progress.
    if (QFileInfo::exists(destination))
        return;
    setProgressText(name, ::downloadProgressText(0));
    const std::optional<qint64> size = file.size;
    QPointer<GoogleDriveFolderViewModel> self(this);
    api->service->downloadMedia(
        *file.id, size, destination, lifetime_,
        [self, name, size](qint64 received) {
            // The fraction needs a known positive size; otherwise the row keeps "0% Complete". For
            // example, 5,000,000 of 20,000,000 bytes gives 0.25 and "25% Complete".
            if (self && size && *size > 0)
                self->setProgressText(name, ::downloadProgressText(double(received) / double(*size)));
        },
        [self, name](bool succeeded) {
            if (!self)
                return;
            // Every row asks again whether its file is there.
            if (succeeded)
                emit self->filesChanged();
            // filesChanged comes before downloadEnded, so the rows see the new file in the same
            // pass that removes its progress.
            self->downloadEnded(name, succeeded);
        });
}

void GoogleDriveFolderViewModel::download(const QString& id)
{
    // Files are matched by id. An id missing from the current listing does nothing.
    for (const DriveFile& file : std::as_const(files_)) {
        if (file.id == id) {
            download(file);
            return;
        }
    }
}

QString GoogleDriveFolderViewModel::errorButtonTitle() const
{
    return GoogleDriveSession::shared().googleAPIs() ? QStringLiteral("Retry") : QStringLiteral("Sign In");
}

void GoogleDriveFolderViewModel::retryOrSignIn()
{
    // With a session, Retry only lists again. Without one, the request waits in signInRequested_
    // until an API object arrives.
    if (GoogleDriveSession::shared().googleAPIs())
        load();
    else {
        signInRequested_ = true;
        emit signInRequested();
    }
}

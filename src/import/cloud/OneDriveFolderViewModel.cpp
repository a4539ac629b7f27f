/*
 * Runs a OneDrive folder screen. A listing first gets a Graph token, then fetches every page of
 * the folder's items and shows them as entries. When Graph denies access, it retries once with a
 * forced token refresh. A counter numbers the listings, so only the latest one's items or error
 * are shown. Downloads stream each file into the Transfer folder, report progress by file name,
 * and keep running after the model is destroyed; the destructor gives up any sign-in the model
 * still waits for.
 */
#include "import/cloud/OneDriveFolderViewModel.h"

#include "import/cloud/CloudDownloads.h"
#include "import/cloud/OneDriveAuth.h"
#include "platform/cloud/OneDriveListing.h"
#include "platform/cloud/StreamedDownload.h"
#include "platform/core/Console.h"
#include "platform/net/SharedNetwork.h"
#include "platform/ui/PresentationStack.h"
#include "store/TransferFolder.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {
// A failure whose source gave no text of its own still says something.
const QString unexplainedFailure = QStringLiteral("OneDrive did not say what went wrong. Please try again.");
} // namespace

QString folderSubtitle(std::optional<int> childCount)
{
    if (!childCount)
        return QStringLiteral("Folder");
    // For example, 1 gives "1 item", and 0 or 12 give "0 items" or "12 items".
    return QString::number(*childCount) + (*childCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

OneDriveFolderViewModel::OneDriveFolderViewModel(QObject* parent)
    : CloudFolderModel(parent)
{ }

OneDriveFolderViewModel::OneDriveFolderViewModel(const QString& itemId, QObject* parent)
    : CloudFolderModel(parent)
{
    setItemId(itemId);
}

QVariantList OneDriveFolderViewModel::entriesValue() const
{
    QVariantList list;
    for (const OneDriveEntry& entry : entries_)
        list.append(QVariantMap { { QStringLiteral("id"), entry.id }, { QStringLiteral("name"), entry.name },
            { QStringLiteral("isFolder"), entry.isFolder },
            { QStringLiteral("destinationName"), cloudFileName(entry.name) },
            { QStringLiteral("subtitle"), entry.isFolder ? folderSubtitle(entry.childCount) : QString() } });
    return list;
}

void OneDriveFolderViewModel::setItemId(const QString& itemId)
{
    // Emits only when assignOnce reports that the value was taken, keeping the id fixed once set.
    if (assignOnce(itemId_, itemIdSet_, itemId))
        emit itemIdChanged();
}

void OneDriveFolderViewModel::startLoad()
{
    QPointer<QObject> presenter = PresentationStack::shared().topMostViewController();
    // Queued to run on a later turn of the event loop; the presenter is taken now, and becomes
    // null if that screen is gone before load runs.
    QMetaObject::invokeMethod(
        this, [this, presenter] { load(presenter); }, Qt::QueuedConnection);
}

OneDriveFolderViewModel::~OneDriveFolderViewModel()
{
    // Only while a token request is still open; otherwise no sign-in belongs to this screen.
    if (waitingForToken_)
        OneDriveAuth::abandonSignIn();
}

void OneDriveFolderViewModel::load(QObject* presenter)
{
    list(presenter, false);
}

void OneDriveFolderViewModel::list(QObject* presenter, bool forceRefresh)
{
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    // Clearing first means a failed or superseded listing never shows the items of an earlier
    // listing.
    setEntries({});
    QPointer<OneDriveFolderViewModel> self(this);
    // Example: listings 1 and 2 overlap; when listing 1 answers, listing_ is already 2, so
    // current() is false and the answer is dropped.
    const int listing = ++listing_;
    const auto current = [self, listing] { return self && self->listing_ == listing; };
    const auto fail = [self, current](const std::optional<QString>& error) {
        if (!current())
            return;
        self->setIsLoading(false);
        self->setEntries({});
        // An absent or blank error text is replaced with the generic failure message.
        self->setErrorMessage(error && !error->trimmed().isEmpty() ? *error : unexplainedFailure);
    };
    waitingForToken_ = true;
    OneDriveAuth::accessToken(
        presenter,
        [self, current, fail, forceRefresh](std::optional<QString> token, std::optional<QString> authError) {
            if (!current())
                return;
            // Cleared only by the current listing's answer; a superseded listing's answer returns
            // before this point and changes nothing.
            self->waitingForToken_ = false;
            if (!token) {
                fail(authError);
                return;
            }
            OneDriveListing(self->itemId_)
                .fetchAll(*token,
                    [self, current, fail, forceRefresh](
                        std::optional<QList<DriveItem>> items, std::optional<QString> error) {
                        if (!current())
                            return;
                        // A revoked sign-in's token may still be cached: ask for a fresh one.
                        if (!items && error == oneDriveAccessDeniedText && !forceRefresh) {
                            // A second listing with forceRefresh true, so if Graph denies access
                            // again the error goes to fail and the retry happens at most once; the
                            // null presenter reuses the one OneDriveAuth remembered.
                            self->list(nullptr, true);
                            return;
                        }
                        if (!items) {
                            fail(error);
                            return;
                        }
                        self->setIsLoading(false);
                        self->setEntries(oneDriveEntries(*items));
                        self->setErrorMessage(std::nullopt);
                    });
        },
        forceRefresh);
}

void OneDriveFolderViewModel::download(const OneDriveEntry& entry)
{
    const std::optional<QString> folder = FileManager::transferFolderPath();
    // Returns without any notice for an entry with no address, a missing Transfer folder, or a
    // name that isDownloadableName refuses.
    if (!entry.downloadURL || !folder || !isDownloadableName(entry.name))
        return;
    const QString name = entry.name;
    // Progress starts at zero before any byte arrives.
    setProgressText(name, ::downloadProgressText(0));
    // No Authorization header: the address carries its own short-lived grant.
    QNetworkReply* reply = sharedNetworkAccessManager().get(QNetworkRequest(*entry.downloadURL));
    QPointer<OneDriveFolderViewModel> self(this);
    // The reply, not the model, carries the download to its end.
    streamToFile(
        reply, *folder + u'/' + cloudFileName(name),
        [self, name](qint64 written, qint64 expected) {
            // Without a known total the text stays at its starting value.
            if (self && expected > 0)
                self->setProgressText(name, ::downloadProgressText(written, expected));
        },
        [self, name](const FileDownloadResult& result) {
            if (result.kind == FileDownloadResult::Kind::NotSaved)
                Console::print(QStringLiteral("Error moving downloaded file: ") + result.description);
            // Only Saved counts as success; NotSaved (downloaded but not moved) and Refused both
            // end the row as failed, and each is logged with its description.
            if (self)
                self->downloadEnded(name, result.kind == FileDownloadResult::Kind::Saved);
            if (result.kind == FileDownloadResult::Kind::Refused)
                Console::print(
                    QStringLiteral("OneDrive download failed for ") + name + QStringLiteral(": ") + result.description);
        },
        {}, [size = entry.size](const QNetworkReply&) { return size; });
}

void OneDriveFolderViewModel::download(const QString& id)
{
    // Only files match, so an id that names a folder, like an unknown id, does nothing.
    for (const OneDriveEntry& entry : std::as_const(entries_)) {
        if (!entry.isFolder && entry.id == id) {
            download(entry);
            return;
        }
    }
}

void OneDriveFolderViewModel::setEntries(QList<OneDriveEntry> entries)
{
    // Clearing an already empty list emits nothing, so the repeated clears during loading stay
    // silent; any other assignment emits, even when the contents are equal.
    if (entries.isEmpty() && entries_.isEmpty())
        return;
    entries_ = std::move(entries);
    emit entriesChanged();
}

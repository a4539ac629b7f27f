/*
 * Lists one Dropbox folder and downloads its audio files into the Transfer folder, using
 * CloudFolderModel for loading, error and progress state. Three notification observers trigger the
 * reloads and failures. load either waits for an authorized client or requests the listing and
 * filters it. signInFailed_ keeps a failed sign-in's text on screen until retryOrConnect clears
 * the flag, lists again and, when no account was signed in, opens the sign-in page.
 */
#include "import/cloud/DropboxFolderViewModel.h"

#include "import/cloud/CloudDownloads.h"
#include "import/cloud/DropboxAuth.h"
#include "platform/cloud/DropboxClientsManager.h"
#include "platform/core/ApplicationStateMonitor.h"
#include "store/TransferFolder.h"

#include <QPointer>

namespace {
const QString signedOutText = QStringLiteral("Your Dropbox sign-in has ended. Connect Dropbox to sign in again.");

DropboxClient* authorizedClient()
{
    return DropboxClientsManager::shared().authorizedClient();
}
} // namespace

DropboxFolderViewModel::DropboxFolderViewModel(QObject* parent)
    : CloudFolderModel(parent)
{
    auto& center = NotificationCenter::defaultCenter();
    // The observers and the client callbacks capture a QPointer rather than this, so a
    // notification or reply that arrives after destruction does nothing.
    QPointer<DropboxFolderViewModel> self(this);
    observers_ = {
        center.addObserver(dropboxLoginSuccessNotification,
            [self](const Notification&) {
                if (self)
                    self->load();
            }),
        center.addObserver(dropboxLoginFailedNotification,
            [self](const Notification& n) {
                if (self)
                    self->loginFailed(n.object);
            }),
        // Catches a sign-in that completed while the success notification went unseen; otherwise
        // the account may still have changed while the app was away, and the title follows it.
        center.addObserver(ApplicationNotification::didBecomeActive,
            [self](const Notification&) {
                if (!self)
                    return;
                if (self->isWaitingForAuth_ && authorizedClient())
                    self->load();
                else
                    emit self->errorButtonTitleChanged();
            }),
    };
    // Each change of the error message also makes QML reread the button title.
    connect(this, &CloudFolderModel::errorMessageChanged, this, &DropboxFolderViewModel::errorButtonTitleChanged);
}

DropboxFolderViewModel::DropboxFolderViewModel(const QString& path, QObject* parent)
    : DropboxFolderViewModel(parent)
{
    setPath(path);
}

DropboxFolderViewModel::~DropboxFolderViewModel()
{
    // Removes every observer the constructor registered, so the center keeps no callback into this
    // object.
    for (const auto id : observers_)
        NotificationCenter::defaultCenter().removeObserver(id);
}

QVariantList DropboxFolderViewModel::entriesValue() const
{
    QVariantList list;
    // destinationName uses cloudFileName, so a row checks the same file name that download saves
    // under.
    for (const DropboxEntry& entry : entries_)
        list.append(QVariantMap { { QStringLiteral("name"), entry.name },
            { QStringLiteral("isFolder"), entry.kind == DropboxEntry::Kind::Folder },
            { QStringLiteral("pathLower"), entry.pathLower.value_or(QString()) },
            { QStringLiteral("destinationName"), cloudFileName(entry.name) } });
    return list;
}

void DropboxFolderViewModel::setPath(const QString& path)
{
    if (assignOnce(path_, pathSet_, path))
        emit pathChanged();
}

void DropboxFolderViewModel::load()
{
    DropboxClient* client = authorizedClient();
    // Without a client the screen does not list. After a failed sign-in it changes nothing, so the
    // failure text stays. Otherwise it shows loading with no error until a success or
    // didBecomeActive observer calls load again.
    if (!client) {
        // Also when the failure came before the screen first asked.
        if (signInFailed_)
            return;
        setIsWaitingForAuth(true);
        setIsLoading(true);
        setErrorMessage(std::nullopt);
        return;
    }
    // A client is present, so an earlier failed sign-in no longer holds the screen.
    signInFailed_ = false;
    setIsWaitingForAuth(false);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    // Old entries are dropped before the request, so a failed listing shows an empty list.
    setEntries({});
    QPointer<DropboxFolderViewModel> self(this);
    client->listFolder(path_, [self](std::optional<QList<DropboxEntry>> listed, std::optional<QString> error) {
        if (!self)
            return;
        self->setIsLoading(false);
        if (listed) {
            QList<DropboxEntry> kept;
            for (const DropboxEntry& entry : *listed) {
                // Keeps folders, and files whose lower-cased extension is in audioFileExtensions.
                // For example, "Live.MP3" gives "mp3" and stays, while "notes.txt" is dropped.
                if (entry.kind == DropboxEntry::Kind::Folder
                    || (entry.kind == DropboxEntry::Kind::File
                        && audioFileExtensions.contains(pathExtension(entry.name).toLower())))
                    kept.append(entry);
            }
            const bool empty = kept.isEmpty();
            self->setEntries(std::move(kept));
            if (empty)
                self->setErrorMessage(std::nullopt);
        } else if (!authorizedClient()) {
            // The refresh token was refused and the sign-in forgotten: the screen is signed out
            // until it signs in again.
            self->signInFailed_ = true;
            self->setErrorMessage(signedOutText);
        } else if (error) {
            // If the listing failed while a client is still authorized but came with no text, no
            // message is set and the list stays empty.
            self->setErrorMessage(QStringLiteral("Failed to load files: ") + *error);
        }
    });
}

void DropboxFolderViewModel::loginFailed(const QVariant& description)
{
    signInFailed_ = true;
    setIsWaitingForAuth(false);
    setIsLoading(false);
    // Only a string counts as a description. The null QVariant posted for a cancel, or for an
    // error without a description, gets the default text.
    setErrorMessage(description.typeId() == QMetaType::QString ? description.toString()
                                                               : QStringLiteral("Dropbox login was not completed."));
}

void DropboxFolderViewModel::download(const DropboxEntry& entry)
{
    DropboxClient* client = authorizedClient();
    const std::optional<QString> folder = FileManager::transferFolderPath();
    // Without a client, a lower-cased path, a Transfer folder or an acceptable file name, nothing
    // starts and no progress row appears.
    if (!client || !entry.pathLower || !folder || !isDownloadableName(entry.name))
        return;
    const QString name = entry.name;
    // The row shows "0% Complete" at once, before the client reports progress. This first text
    // also clears any earlier failure for the name.
    setProgressText(name, ::downloadProgressText(0));
    QPointer<DropboxFolderViewModel> self(this);
    // The file is fetched by its lower-cased path and saved under cloudFileName of its display
    // name. Progress and failure stay keyed by the display name itself.
    client->download(
        *entry.pathLower, *folder + u'/' + cloudFileName(name),
        [self, name](double fraction) {
            if (self)
                self->setProgressText(name, ::downloadProgressText(fraction));
        },
        [self, name](bool succeeded) {
            if (self)
                self->downloadEnded(name, succeeded);
        });
}

void DropboxFolderViewModel::download(const QString& name)
{
    // Only a file entry matches, so a folder of the same name is skipped. A name not in the
    // listing does nothing.
    for (const DropboxEntry& entry : std::as_const(entries_)) {
        if (entry.kind == DropboxEntry::Kind::File && entry.name == name) {
            download(entry);
            return;
        }
    }
}

QString DropboxFolderViewModel::errorButtonTitle() const
{
    return authorizedClient() ? QStringLiteral("Retry") : QStringLiteral("Connect Dropbox");
}

void DropboxFolderViewModel::retryOrConnect()
{
    // Whether to open the sign-in page is decided before load runs. Because signInFailed_ was just
    // cleared, load without an account enters the waiting state first, and only then does the page
    // open.
    const bool wasAuthorized = authorizedClient() != nullptr;
    signInFailed_ = false;
    load();
    if (!wasAuthorized)
        authorizeDropbox();
}

void DropboxFolderViewModel::setEntries(QList<DropboxEntry> entries)
{
    // An empty list replacing an empty one emits nothing. Any other assignment emits, even when
    // the lists are equal.
    if (entries.isEmpty() && entries_.isEmpty())
        return;
    entries_ = std::move(entries);
    emit entriesChanged();
}

void DropboxFolderViewModel::setIsWaitingForAuth(bool value)
{
    if (isWaitingForAuth_ == value)
        return;
    isWaitingForAuth_ = value;
    emit isWaitingForAuthChanged();
}

/*
 * Imports picked files and music-library items into the Transfer folder and counts each item
 * exactly once through markOneCompleted. importFiles and importMediaItems reset the counters
 * through start. Each item then either fails at once on the main thread or hands its copy or
 * export to runThenCount. runThenCount runs the work on runner_ and posts the outcome back through
 * publishOnMainThread. Failure reasons collect in failureReasons_ until the last item is counted.
 * Then isImporting turns false, a summary alert is emitted if anything failed, and onFinished
 * runs.
 */
#include "import/local/LocalImportManager.h"

#include "platform/audio/M4AExport.h"
#include "platform/core/Console.h"
#include "store/SongFileName.h"
#include "store/TransferFolder.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace {
// Reasons are shared strings, so failureMessage can group equal reasons by comparing their text.
const QString couldNotBeRead = QStringLiteral("could not be read");
const QString couldNotBeSaved = QStringLiteral("could not be saved");
const QString alreadyInLibrary = QStringLiteral("already in your library");
const QString noUsableTitle = QStringLiteral("without a usable title");
const QString noUsableName = QStringLiteral("without a usable name");
const QString notFound = QStringLiteral("not found");
const QString notAFile = QStringLiteral("not a file");

// Why a write failed; none when it was written.
std::optional<QString> reasonFor(StagedWrite outcome)
{
    // Only Written maps to no reason. Failed, and any value outside the listed cases, falls past
    // the switch to couldNotBeSaved.
    switch (outcome) {
    case StagedWrite::SourceUnreadable:
        return couldNotBeRead;
    case StagedWrite::DestinationTaken:
        return alreadyInLibrary;
    case StagedWrite::NoSpace:
        return QStringLiteral("did not fit on the disk");
    case StagedWrite::Written:
        return std::nullopt;
    case StagedWrite::Failed:
        break;
    }
    return couldNotBeSaved;
}

// What the alert says of an import of `total` items, of which those with `reasons` failed: "2 of 5
// songs could not be imported: 1 already in your library, 1 could not be read."
QString failureMessage(const QStringList& reasons, int total)
{
    // Reasons keep the order of their first appearance, and each is preceded by its count. For
    // reasons [read, library, read] and total 5, the text is "3 of 5 songs could not be imported:
    // 2 could not be read, 1 already in your library."
    QStringList distinct;
    for (const QString& reason : reasons) {
        if (!distinct.contains(reason))
            distinct.append(reason);
    }
    QStringList counted;
    for (const QString& reason : distinct)
        counted.append(QString::number(reasons.count(reason)) + u' ' + reason);
    // The noun agrees with the total, not with the failed count: "1 of 1 song", "1 of 2 songs".
    return QStringLiteral("%1 of %2 %3 could not be imported: %4.")
        .arg(reasons.size())
        .arg(total)
        .arg(total == 1 ? QStringLiteral("song") : QStringLiteral("songs"), counted.join(QStringLiteral(", ")));
}
} // namespace

LocalImportManager::LocalImportManager(QObject* parent)
    : LocalImportManager(userInitiatedRunner(), parent)
{ }

LocalImportManager::LocalImportManager(BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
{ }

bool LocalImportManager::start(qsizetype count)
{
    // An empty list leaves the counters and isImporting untouched, so no completion, alert or
    // onFinished follows.
    if (count == 0)
        return false;
    // Reasons from an earlier import are dropped here. The setters signal only on change, so a
    // repeat import of the same size emits no totalCountChanged.
    failureReasons_.clear();
    setTotalCount(int(count));
    setCompletedCount(0);
    setIsImporting(true);
    return true;
}

void LocalImportManager::importFiles(const QList<QUrl>& urls)
{
    if (!start(urls.size()))
        return;
    for (const QUrl& url : urls)
        importFile(url);
}

void LocalImportManager::importFile(const QUrl& url)
{
    // The console name comes from the URL path, so there is a name even when the URL is not a
    // local file.
    const QString name = QFileInfo(url.path()).fileName();
    // Each early failure is counted at once, on the calling thread, and never reaches the runner.
    if (!url.isLocalFile()) {
        markOneCompleted(Failure { name, couldNotBeRead });
        return;
    }
    const auto folder = FileManager::transferFolderPath();
    if (!folder) {
        markOneCompleted(Failure { name, couldNotBeSaved });
        return;
    }
    const QString source = url.toLocalFile();
    // The fault text that songFileNameFault gives follows the reason after a colon.
    if (const auto fault = songFileNameFault(QFileInfo(source).fileName())) {
        markOneCompleted(Failure { name, noUsableName + QStringLiteral(": ") + *fault });
        return;
    }
    // The picked name, composed, directly in the store.
    const QString destination = *folder + u'/' + songFileNameIn(*folder, QFileInfo(source).fileName());
    if (QFileInfo::exists(destination)) {
        markOneCompleted(Failure { name, alreadyInLibrary });
        return;
    }
    // The work captures copies of the two paths and never this.
    runThenCount(name, [source, destination](const std::function<bool()>& managerExists) -> std::optional<QString> {
        // A name typed in the chooser that is not there, or the folder that Qt's own dialog gives
        // for it.
        if (const QFileInfo picked(source); !picked.isFile())
            return picked.exists() ? notAFile : notFound;
        // The copy goes to a staging file first. If that file cannot be made, errno decides the
        // reason.
        const auto staging = createStagingFile(destination);
        if (!staging)
            return reasonFor(stagedWriteFailure(errno));
        const StagedWrite copied = copyFileContents(source, *staging);
        // A failed copy, or a manager gone in the meantime, discards the staging file so nothing
        // partial lands in the store. When the copy itself was written, reasonFor gives no reason.
        if (copied != StagedWrite::Written || !managerExists()) {
            discardStagingFile(*staging);
            return reasonFor(copied);
        }
        // Only a complete copy made while the manager exists reaches the final move, and the
        // move's outcome is the item's result.
        return reasonFor(moveIntoPlace(*staging, destination, false));
    });
}

void LocalImportManager::importMediaItems(const QList<MediaItem>& items)
{
    if (!start(items.size()))
        return;
    for (const MediaItem& item : items)
        exportMediaItem(item);
}

void LocalImportManager::importPickedItems(const QVariantList& items)
{
    QList<MediaItem> mediaItems;
    for (const QVariant& item : items)
        mediaItems.append(item.value<MediaItem>());
    importMediaItems(mediaItems);
}

void LocalImportManager::exportMediaItem(const MediaItem& item)
{
    // Only the part after the last "/", so the file always lands directly in the store. A name
    // that is empty or that songFileNameFault refuses (a hidden file the library never lists, a
    // look-alike) is not used.
    const QString name = item.title ? item.title->mid(item.title->lastIndexOf(u'/') + 1) : QString();
    // What the console calls the item: its title, else its file's name.
    const QString shownName
        = item.title && !item.title->isEmpty() ? *item.title : QFileInfo(item.assetURL.value_or(QString())).fileName();
    // This check runs before the title check, so an item with no asset URL is reported as
    // unreadable even if its title is also unusable.
    if (!item.assetURL) {
        markOneCompleted(Failure { shownName, couldNotBeRead });
        return;
    }
    if (name.isEmpty() || songFileNameFault(name)) {
        markOneCompleted(Failure { shownName, noUsableTitle });
        return;
    }
    const auto folder = FileManager::transferFolderPath();
    if (!folder) {
        markOneCompleted(Failure { shownName, couldNotBeSaved });
        return;
    }
    // The destination, "<name>.m4a" through songFileNameIn, is resolved now on the main thread.
    // The export does not consult managerExists.
    runThenCount(shownName,
        [source = *item.assetURL, destination = *folder + u'/' + songFileNameIn(*folder, name + u".m4a"_qs)](
            const std::function<bool()>&) { return reasonFor(exportM4A(source, destination)); });
}

void LocalImportManager::runThenCount(
    const QString& name, std::function<std::optional<QString>(const std::function<bool()>& managerExists)> work)
{
    // The task holds the manager only weakly. alive tells the work, on the background thread,
    // whether the manager still exists. self is what publishOnMainThread uses on the main thread.
    runner_([name, work = std::move(work), alive = std::weak_ptr<const bool>(alive_), self = QPointer(this)] {
        // The weak_ptr expires once alive_ is destroyed along with the manager.
        const std::optional<QString> failed = work([&alive] { return !alive.expired(); });
        publishOnMainThread(self, [name, failed](LocalImportManager& manager) {
            if (failed)
                manager.markOneCompleted(Failure { name, *failed });
            else
                manager.markOneCompleted();
        });
    });
}

void LocalImportManager::markOneCompleted(const std::optional<Failure>& failure)
{
    if (failure) {
        Console::print(
            QStringLiteral("Could not import ") + failure->name + QStringLiteral(" (") + failure->reason + u')');
        failureReasons_.append(failure->reason);
    }
    // The count goes up before the completion test, so the item that brings completedCount up to
    // totalCount ends the import.
    setCompletedCount(completedCount_ + 1);
    if (completedCount_ < totalCount_)
        return;
    setIsImporting(false);
    // std::exchange empties failureReasons_ while handing the reasons over. They are therefore
    // cleared before a slot or onFinished could start the next import.
    if (!failureReasons_.isEmpty())
        emit endedWithFailures(
            QStringLiteral("Import incomplete"), failureMessage(std::exchange(failureReasons_, {}), totalCount_));
    // onFinished runs after the alert signal, for successful and failed imports alike.
    if (onFinished)
        onFinished();
}

void LocalImportManager::setIsImporting(bool importing)
{
    // Each setter stores and signals only when the value actually changes.
    if (isImporting_ == importing)
        return;
    isImporting_ = importing;
    emit isImportingChanged();
}

void LocalImportManager::setCompletedCount(int count)
{
    if (completedCount_ == count)
        return;
    completedCount_ = count;
    emit completedCountChanged();
}

void LocalImportManager::setTotalCount(int count)
{
    if (totalCount_ == count)
        return;
    totalCount_ = count;
    emit totalCountChanged();
}

#include "import/local/LocalImportManager.h"

#include "platform/audio/M4AExport.h"
#include "platform/core/StagedFile.h"
#include "store/TransferFolder.h"

#include <QFileInfo>
#include <QPointer>

LocalImportManager::LocalImportManager(QObject* parent)
    : LocalImportManager(userInitiatedRunner(), parent)
{ }

LocalImportManager::LocalImportManager(BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
{ }

bool LocalImportManager::start(qsizetype count)
{
    if (count == 0)
        return false;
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
    const auto folder = FileManager::transferFolderPath();
    if (!folder || !url.isLocalFile()) {
        markOneCompleted();
        return;
    }
    const QString source = url.toLocalFile();
    // The picked name unchanged, directly in the store.
    const QString destination = *folder + u'/' + QFileInfo(source).fileName();
    if (QFileInfo::exists(destination)) {
        markOneCompleted();
        return;
    }
    runThenCount([source, destination](const std::function<bool()>& managerExists) {
        const auto staging = createStagingFile(destination);
        if (!staging)
            return;
        if (copyFileContents(source, *staging) && managerExists())
            moveIntoPlace(*staging, destination, false);
        else
            QFile::remove(*staging);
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
    const auto folder = FileManager::transferFolderPath();
    // Only the part after the last "/", so the file always lands directly in the store. A name
    // that is empty or starts with "." would be a hidden file the library never lists.
    const QString name = item.title ? item.title->mid(item.title->lastIndexOf(u'/') + 1) : QString();
    if (!item.assetURL || !folder || name.isEmpty() || name.startsWith(u'.')) {
        markOneCompleted();
        return;
    }
    runThenCount([source = *item.assetURL, destination = *folder + u'/' + name + u".m4a"_qs](
                     const std::function<bool()>&) { exportM4A(source, destination); });
}

void LocalImportManager::runThenCount(std::function<void(const std::function<bool()>& managerExists)> work)
{
    runner_([work = std::move(work), alive = std::weak_ptr<const bool>(alive_), self = QPointer(this)] {
        work([&alive] { return !alive.expired(); });
        publishOnMainThread(self, [](LocalImportManager& manager) { manager.markOneCompleted(); });
    });
}

void LocalImportManager::markOneCompleted()
{
    setCompletedCount(completedCount_ + 1);
    if (completedCount_ < totalCount_)
        return;
    setIsImporting(false);
    if (onFinished)
        onFinished();
}

void LocalImportManager::setIsImporting(bool importing)
{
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

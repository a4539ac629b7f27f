#pragma once

#include "platform/audio/MediaLibrary.h"
#include "platform/core/BackgroundTasks.h"
#include "platform/core/StagedFile.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// Puts songs that are already on the device into the song store: picked audio files are copied
// as they are, music-library items are exported as M4A files. Every item is counted once when it
// has been written, skipped or has failed, so the hub can cover itself while an import runs. Each
// item that could not be imported is printed with its reason, and an import that ends with such
// items says how many and why. The work runs off the main thread; the counting and the published
// fields change only on it.
class LocalImportManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY isImportingChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY completedCountChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY totalCountChanged)

public:
    explicit LocalImportManager(QObject* parent = nullptr);
    LocalImportManager(BackgroundRunner runner, QObject* parent = nullptr);

    [[nodiscard]] bool isImporting() const { return isImporting_; }
    [[nodiscard]] int completedCount() const { return completedCount_; }
    [[nodiscard]] int totalCount() const { return totalCount_; }

    // Called each time an import has counted all its items.
    std::function<void()> onFinished;

    // Copies the picked files into the Transfer folder; a file whose name is already there is
    // skipped, never overwritten, and a picked name that is not a file there is counted as failed.
    Q_INVOKABLE void importFiles(const QList<QUrl>& urls);
    // Exports each item as "<title>.m4a" into the Transfer folder, replacing an earlier export
    // only once the new one is complete.
    void importMediaItems(const QList<MediaItem>& items);
    // The picker's items, each a MediaItem in a QVariant.
    Q_INVOKABLE void importPickedItems(const QVariantList& items);

signals:
    void isImportingChanged();
    void completedCountChanged();
    void totalCountChanged();
    // An import ended with items that could not be imported: the alert that says so.
    void endedWithFailures(const QString& title, const QString& message);

private:
    // An item that was not imported: a name to know it by and why, in words that follow a count.
    struct Failure {
        QString name;
        QString reason;
    };

    bool start(qsizetype count);
    void importFile(const QUrl& url);
    void exportMediaItem(const MediaItem& item);
    void markOneCompleted(const std::optional<Failure>& failure = std::nullopt);
    // Runs `work` off the main thread, then counts the item named `name` on the main thread while
    // this manager still exists, as failed for the reason `work` gives, if any. `work` is told
    // whether the manager exists, before it makes anything final.
    void runThenCount(
        const QString& name, std::function<std::optional<QString>(const std::function<bool()>& managerExists)> work);
    void setIsImporting(bool importing);
    void setCompletedCount(int count);
    void setTotalCount(int count);

    BackgroundRunner runner_;
    // Work running off the main thread holds this weakly: the manager's lifetime, readable there.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    bool isImporting_ = false;
    int completedCount_ = 0;
    int totalCount_ = 0;
    // Why each item of the current import that failed so far did.
    QStringList failureReasons_;
};

#pragma once

#include "import/cloud/CloudFolderModel.h"
#include "import/cloud/OneDriveEntry.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The listing and downloads of one OneDrive folder. Each listing asks for a token first (which
// may present the sign-in); a token Graph refuses is renewed once, which a refused refresh turns
// into a new sign-in. Downloads run on their own: one that is still running when the
// screen goes completes and moves its file all the same. Main thread.
class OneDriveFolderViewModel : public CloudFolderModel {
    Q_OBJECT
    QML_ELEMENT
    // Each entry: id, name, isFolder, subtitle (a folder's), destinationName (its file name in the
    // Transfer folder).
    Q_PROPERTY(QVariantList entries READ entriesValue NOTIFY entriesChanged)
    // Fixed once set: QML makes the model with it.
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged REQUIRED)
public:
    explicit OneDriveFolderViewModel(QObject* parent = nullptr);
    OneDriveFolderViewModel(const QString& itemId, QObject* parent = nullptr);
    // A sign-in this screen still waits for is given up with it.
    ~OneDriveFolderViewModel() override;

    [[nodiscard]] const QList<OneDriveEntry>& entries() const { return entries_; }
    [[nodiscard]] QVariantList entriesValue() const;
    [[nodiscard]] QString itemId() const { return itemId_; }
    void setItemId(const QString& itemId);

    // Lists a moment later, with the top-most screen as the sign-in's presenter.
    Q_INVOKABLE void startLoad();
    void load(QObject* presenter);
    void download(const OneDriveEntry& entry);
    // The listed file of this id.
    Q_INVOKABLE void download(const QString& id);

signals:
    void entriesChanged();
    void itemIdChanged();

private:
    void list(QObject* presenter, bool forceRefresh);
    void setEntries(QList<OneDriveEntry> entries);

    QList<OneDriveEntry> entries_;
    // The latest listing: an earlier one that ends later shows nothing.
    int listing_ = 0;
    bool waitingForToken_ = false;
    QString itemId_;
    bool itemIdSet_ = false;
};

// A folder row's subtitle: its child count ("1 item", "12 items"), or "Folder" without one.
[[nodiscard]] QString folderSubtitle(std::optional<int> childCount);

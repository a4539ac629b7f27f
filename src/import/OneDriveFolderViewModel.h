#pragma once

#include "import/OneDriveEntry.h"
#include "import/OneDriveListing.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The listing and downloads of one OneDrive folder. Each listing asks for a token first (which
// may present the sign-in). Downloads run on their own: one that is still running when the
// screen goes completes and moves its file all the same. Main thread.
class OneDriveFolderViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each entry: id, name, isFolder, subtitle (a folder's).
    Q_PROPERTY(QVariantList entries READ entriesValue NOTIFY entriesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The text, or null.
    Q_PROPERTY(QVariant errorMessage READ errorMessageValue NOTIFY errorMessageChanged)
    Q_PROPERTY(QVariantMap downloadProgressText READ downloadProgressText NOTIFY downloadProgressTextChanged)
    // Fixed once set: QML makes the model with it.
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged REQUIRED)
public:
    explicit OneDriveFolderViewModel(QObject* parent = nullptr);
    OneDriveFolderViewModel(const QString& itemId, QObject* parent = nullptr);

    [[nodiscard]] const QList<OneDriveEntry>& entries() const { return entries_; }
    [[nodiscard]] QVariantList entriesValue() const;
    [[nodiscard]] bool isLoading() const { return isLoading_; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return errorMessage_; }
    [[nodiscard]] QVariant errorMessageValue() const;
    [[nodiscard]] QVariantMap downloadProgressText() const { return downloadProgressText_; }
    [[nodiscard]] QString itemId() const { return itemId_; }
    void setItemId(const QString& itemId);

    // Lists a moment later, with the top-most screen as the sign-in's presenter.
    Q_INVOKABLE void startLoad();
    void load(QObject* presenter);
    void download(const OneDriveEntry& entry);
    // The listed file of this id.
    Q_INVOKABLE void download(const QString& id);
    Q_INVOKABLE bool isAlreadyDownloaded(const QString& name) const;

signals:
    void entriesChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void downloadProgressTextChanged();
    void itemIdChanged();

private:
    void setEntries(QList<OneDriveEntry> entries);
    void setIsLoading(bool value);
    void setErrorMessage(std::optional<QString> message);
    void setProgressText(const QString& name, std::optional<QString> text);

    QList<OneDriveEntry> entries_;
    bool isLoading_ = false;
    std::optional<QString> errorMessage_;
    QVariantMap downloadProgressText_;
    QString itemId_;
    bool itemIdSet_ = false;
};

// A folder row's subtitle: its child count ("1 item", "12 items"), or "Folder" without one.
[[nodiscard]] QString folderSubtitle(std::optional<int> childCount);

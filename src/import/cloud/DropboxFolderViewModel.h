#pragma once

#include "import/cloud/CloudFolderModel.h"
#include "platform/cloud/DropboxClient.h"
#include "platform/core/NotificationCenter.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The listing and downloads of one Dropbox folder. Lists again when a sign-in succeeds and, while
// it waits for one, when the app becomes active with a signed-in account; a failed sign-in ends
// the wait with its text, which stays until the screen starts another sign-in. Main thread.
class DropboxFolderViewModel : public CloudFolderModel {
    Q_OBJECT
    QML_ELEMENT
    // Each entry: name, isFolder, pathLower (empty when it has none), destinationName (its file
    // name in the Transfer folder).
    Q_PROPERTY(QVariantList entries READ entriesValue NOTIFY entriesChanged)
    Q_PROPERTY(bool isWaitingForAuth READ isWaitingForAuth NOTIFY isWaitingForAuthChanged)
    // The error group's button: "Retry" with a signed-in account, else "Connect Dropbox", whose
    // tap lists (waiting) and opens the sign-in page.
    Q_PROPERTY(QString errorButtonTitle READ errorButtonTitle NOTIFY errorButtonTitleChanged)
    // Fixed once set: QML makes the model with it.
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged REQUIRED)
public:
    explicit DropboxFolderViewModel(QObject* parent = nullptr);
    DropboxFolderViewModel(const QString& path, QObject* parent = nullptr);
    ~DropboxFolderViewModel() override;

    [[nodiscard]] const QList<DropboxEntry>& entries() const { return entries_; }
    [[nodiscard]] QVariantList entriesValue() const;
    [[nodiscard]] bool isWaitingForAuth() const { return isWaitingForAuth_; }
    [[nodiscard]] QString path() const { return path_; }
    void setPath(const QString& path);

    Q_INVOKABLE void load();
    // Takes the failure's text, or anything else for none.
    Q_INVOKABLE void loginFailed(const QVariant& description);
    void download(const DropboxEntry& entry);
    // The listed file of this name.
    Q_INVOKABLE void download(const QString& name);
    [[nodiscard]] QString errorButtonTitle() const;
    Q_INVOKABLE void retryOrConnect();

signals:
    void entriesChanged();
    void isWaitingForAuthChanged();
    // Whenever the account may have changed: the title is read afresh.
    void errorButtonTitleChanged();
    void pathChanged();

private:
    void setEntries(QList<DropboxEntry> entries);
    void setIsWaitingForAuth(bool value);

    QList<DropboxEntry> entries_;
    bool isWaitingForAuth_ = false;
    // The sign-in this screen waited for failed and it has started none since: a listing without
    // an account then keeps showing the failure instead of waiting for nothing.
    bool signInFailed_ = false;
    QString path_;
    bool pathSet_ = false;
    QList<NotificationCenter::ObserverId> observers_;
};

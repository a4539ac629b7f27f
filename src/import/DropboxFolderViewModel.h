#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/net/DropboxClient.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The listing and downloads of one Dropbox folder. Lists again when a sign-in succeeds and, while
// it waits for one, when the app becomes active with a signed-in account; a failed sign-in ends
// the wait with its text. Main thread.
class DropboxFolderViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each entry: name, isFolder, pathLower (empty when it has none).
    Q_PROPERTY(QVariantList entries READ entriesValue NOTIFY entriesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The text, or null.
    Q_PROPERTY(QVariant errorMessage READ errorMessageValue NOTIFY errorMessageChanged)
    Q_PROPERTY(QVariantMap downloadProgressText READ downloadProgressText NOTIFY downloadProgressTextChanged)
    Q_PROPERTY(bool isWaitingForAuth READ isWaitingForAuth NOTIFY isWaitingForAuthChanged)
    // Fixed once set: QML makes the model with it.
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged REQUIRED)
public:
    explicit DropboxFolderViewModel(QObject* parent = nullptr);
    DropboxFolderViewModel(const QString& path, QObject* parent = nullptr);
    ~DropboxFolderViewModel() override;

    [[nodiscard]] const QList<DropboxEntry>& entries() const { return entries_; }
    [[nodiscard]] QVariantList entriesValue() const;
    [[nodiscard]] bool isLoading() const { return isLoading_; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return errorMessage_; }
    [[nodiscard]] QVariant errorMessageValue() const;
    [[nodiscard]] QVariantMap downloadProgressText() const { return downloadProgressText_; }
    [[nodiscard]] bool isWaitingForAuth() const { return isWaitingForAuth_; }
    [[nodiscard]] QString path() const { return path_; }
    void setPath(const QString& path);

    Q_INVOKABLE void load();
    // Takes the failure's text, or anything else for none.
    Q_INVOKABLE void loginFailed(const QVariant& description);
    void download(const DropboxEntry& entry);
    // The listed file of this name.
    Q_INVOKABLE void download(const QString& name);
    Q_INVOKABLE bool isAlreadyDownloaded(const QString& name) const;
    // The error group's button, read when the group is drawn: "Retry" with a signed-in account,
    // else "Connect Dropbox", whose tap lists (waiting) and opens the sign-in page.
    Q_INVOKABLE QString errorButtonTitle() const;
    Q_INVOKABLE void retryOrConnect();

signals:
    void entriesChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void downloadProgressTextChanged();
    void isWaitingForAuthChanged();
    void pathChanged();

private:
    void setEntries(QList<DropboxEntry> entries);
    void setIsLoading(bool value);
    void setErrorMessage(std::optional<QString> message);
    void setIsWaitingForAuth(bool value);
    void setProgressText(const QString& name, std::optional<QString> text);

    QList<DropboxEntry> entries_;
    bool isLoading_ = false;
    std::optional<QString> errorMessage_;
    QVariantMap downloadProgressText_;
    bool isWaitingForAuth_ = false;
    QString path_;
    bool pathSet_ = false;
    QList<NotificationCenter::ObserverId> observers_;
};

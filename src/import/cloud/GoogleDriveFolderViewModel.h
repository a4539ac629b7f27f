#pragma once

#include "import/cloud/CloudFolderModel.h"
#include "platform/cloud/GoogleDriveService.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The listing and downloads of one Google Drive folder, through the Drive client the hub installed
// in the Google Drive session. A failed listing shows its error with Retry. Main thread.
class GoogleDriveFolderViewModel : public CloudFolderModel {
    Q_OBJECT
    QML_ELEMENT
    // Each entry: id, name (null when absent), isFolder, subtitle (a file's size), destinationName.
    Q_PROPERTY(QVariantList files READ filesValue NOTIFY filesChanged)
    // Fixed once set: QML makes the model with it.
    Q_PROPERTY(QString folderId READ folderId WRITE setFolderId NOTIFY folderIdChanged REQUIRED)
    Q_PROPERTY(QString errorButtonTitle READ errorButtonTitle NOTIFY errorButtonTitleChanged)
public:
    // The listed types, matched exactly.
    static const QStringList supportedMimeTypes;

    explicit GoogleDriveFolderViewModel(QObject* parent = nullptr);
    GoogleDriveFolderViewModel(const QString& folderId, QObject* parent = nullptr);

    [[nodiscard]] const QList<DriveFile>& files() const { return files_; }
    [[nodiscard]] QVariantList filesValue() const;
    [[nodiscard]] QString folderId() const { return folderId_; }
    void setFolderId(const QString& folderId);

    // Without a Drive client (signed out) the screen says so instead of listing.
    Q_INVOKABLE void load();
    void download(const DriveFile& file);
    // The listed file of this id.
    Q_INVOKABLE void download(const QString& id);
    // The error group's button: "Retry" lists again; signed out, "Sign In" asks the hub for the
    // Google sign-in, and the next Drive client installed lists the folder.
    [[nodiscard]] QString errorButtonTitle() const;
    Q_INVOKABLE void retryOrSignIn();

signals:
    void filesChanged();
    void folderIdChanged();
    void errorButtonTitleChanged();
    void signInRequested();

private:
    QList<DriveFile> files_;
    QString folderId_;
    bool folderIdSet_ = false;
    bool signInRequested_ = false;
    // Downloads hold it weakly: once the model has gone they put nothing in place.
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>();
};

// A Drive name as a file name in the Transfer folder.
[[nodiscard]] QString driveDestinationName(const QString& name);

#pragma once

#include "platform/core/BackgroundTasks.h"
#include "store/songInfoModel.h"

#include <QFuture>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class HttpServer;

// The Wi-Fi transfer: lists the Transfer folder (or one of its sub-folders) for the transfer
// screen, deletes a song, and owns the HTTP server through which a browser on the same network
// lists, uploads and downloads songs. Main thread only.
class TransferViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<songInfoModel> songs READ songs NOTIFY songsChanged)
    Q_PROPERTY(QStringList folders READ folders NOTIFY foldersChanged)
    Q_PROPERTY(bool isServerRunning READ isServerRunning NOTIFY isServerRunningChanged)
    Q_PROPERTY(QString serverLink READ serverLink NOTIFY serverLinkChanged)
    // null for none.
    Q_PROPERTY(QVariant serverStartError READ serverStartErrorValue WRITE setServerStartErrorValue NOTIFY
            serverStartErrorChanged)
    Q_PROPERTY(QVariant currentFolder READ currentFolderValue WRITE setCurrentFolderValue NOTIFY currentFolderChanged)

public:
    static inline const QString serverStartFailure
        = QStringLiteral("Could not start server on port 8080. Another app may be using the port.");

    // Folders are scanned on the shared pool.
    explicit TransferViewModel(QObject* parent = nullptr);
    TransferViewModel(BackgroundRunner runner, QObject* parent = nullptr);
    ~TransferViewModel() override;

    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] const QStringList& folders() const { return folders_; }
    [[nodiscard]] bool isServerRunning() const { return isServerRunning_; }
    [[nodiscard]] const QString& serverLink() const { return serverLink_; }
    [[nodiscard]] const std::optional<QString>& serverStartError() const { return serverStartError_; }
    void setServerStartError(const std::optional<QString>& error);
    [[nodiscard]] const std::optional<QString>& currentFolder() const { return currentFolder_; }
    void setCurrentFolder(const std::optional<QString>& folder);

    // Rescans the folder on view in the background, then publishes folders and songs; only the
    // latest of overlapping loads publishes.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void startServer();
    Q_INVOKABLE void stopServer();
    // Removes the song's favourite and playlist rows and its file, then reloads.
    void deleteSong(const songInfoModel& song);
    // The songs of one sub-folder of the Transfer folder, scanned off the main thread.
    [[nodiscard]] QFuture<QList<songInfoModel>> songs(const QString& inFolder) const;

    // The app serves on every IPv4 interface on port 8080; tests and benchmarks on loopback.
    void setServerEndpoint(const QHostAddress& address, quint16 port);

signals:
    void songsChanged();
    void foldersChanged();
    void isServerRunningChanged();
    void serverLinkChanged();
    void serverStartErrorChanged();
    void currentFolderChanged();

private:
    [[nodiscard]] QVariant serverStartErrorValue() const;
    void setServerStartErrorValue(const QVariant& error);
    [[nodiscard]] QVariant currentFolderValue() const;
    void setCurrentFolderValue(const QVariant& folder);
    void publish(const QStringList& folders, const QList<songInfoModel>& songs);
    void setIsServerRunning(bool running);
    void setServerLink(const QString& link);

    BackgroundRunner runner_;
    QList<songInfoModel> songs_;
    QStringList folders_;
    bool isServerRunning_ = false;
    QString serverLink_;
    std::optional<QString> serverStartError_;
    std::optional<QString> currentFolder_;
    std::unique_ptr<HttpServer> httpServer;
    quint64 loadToken = 0;
    QHostAddress serverAddress_ { QHostAddress::AnyIPv4 };
    quint16 serverPort_ = 8080;
};

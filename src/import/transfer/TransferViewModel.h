#pragma once

#include "library/SongListActions.h"
#include "library/SongListModel.h"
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
// lists, uploads and downloads songs. For the screen it also holds the rows as shown, the song
// actions with their alerts and playlist sheet, and the play actions. Main thread only.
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
    Q_PROPERTY(SongListModel* shownSongs READ shownSongs CONSTANT)
    Q_PROPERTY(SongListActions* actions READ actions CONSTANT)
    // The folder on view, or "Transfer": the screen's title and the queue title of a row's tap.
    Q_PROPERTY(QString title READ title NOTIFY currentFolderChanged)
    Q_PROPERTY(QString songsHeader READ songsHeader NOTIFY currentFolderChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY currentFolderChanged)

public:
    static inline const QString serverStartFailure
        = QStringLiteral("Could not start server on port 8080. Another app may be using the port.");

    // Where the servers of models made from now on listen: every IPv4 interface on port 8080 in
    // the app; tests move it to loopback.
    static void setDefaultServerEndpoint(const QHostAddress& address, quint16 port);

    // Folders are scanned on the shared pool; the records of uploaded files are read behind the
    // server's work, at its priority.
    explicit TransferViewModel(QObject* parent = nullptr);
    // Both on `runner`.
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
    [[nodiscard]] SongListModel* shownSongs() { return &shownSongs_; }
    [[nodiscard]] SongListActions* actions() { return &actions_; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString songsHeader() const;
    [[nodiscard]] QString emptyText() const;

    // Rescans the folder on view in the background, then publishes folders and songs; only the
    // latest of overlapping loads publishes.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void startServer();
    Q_INVOKABLE void stopServer();
    // The screen's switch: stops a running server, else starts one, whatever position it shows.
    Q_INVOKABLE void toggleServer();
    // Puts one sub-folder, or the Transfer folder itself, on view and reloads.
    Q_INVOKABLE void openFolder(const QString& name);
    Q_INVOKABLE void closeFolder();
    // The swipes on a folder row: that folder's songs, freshly scanned, played from the first under
    // its name or offered to a playlist; nothing when it has none. The server keeps running.
    Q_INVOKABLE void playFolder(const QString& name);
    Q_INVOKABLE void addFolderToPlaylist(const QString& name);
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
    TransferViewModel(BackgroundRunner runner, BackgroundRunner storedRunner, QObject* parent);
    [[nodiscard]] QVariant serverStartErrorValue() const;
    void setServerStartErrorValue(const QVariant& error);
    [[nodiscard]] QVariant currentFolderValue() const;
    void setCurrentFolderValue(const QVariant& folder);
    void publish(const QStringList& folders, const QList<songInfoModel>& songs);
    // After an upload: the rows of the files it stored in the folder on view, made from those
    // files alone, take their places among the rows shown.
    void addStoredSongs(const QStringList& stored);
    void readStoredSongs();
    void merge(const QList<songInfoModel>& stored);
    void setIsServerRunning(bool running);
    void setServerLink(const QString& link);

    BackgroundRunner runner_;
    BackgroundRunner storedRunner_;
    QList<songInfoModel> songs_;
    QStringList folders_;
    bool isServerRunning_ = false;
    QString serverLink_;
    std::optional<QString> serverStartError_;
    std::optional<QString> currentFolder_;
    std::unique_ptr<HttpServer> httpServer;
    quint64 loadToken = 0;
    // The load whose result is shown; below loadToken while a load is under way.
    quint64 publishedToken = 0;
    // Files stored by uploads since the load `token`, whose records are still to read.
    struct StoredToRead {
        QStringList paths;
        quint64 token = 0;
        bool reading = false;
    } storedToRead;
    static inline QHostAddress defaultServerAddress_ { QHostAddress::AnyIPv4 };
    static inline quint16 defaultServerPort_ = 8080;
    QHostAddress serverAddress_ { defaultServerAddress_ };
    quint16 serverPort_ = defaultServerPort_;
    SongListModel shownSongs_ { this };
    SongListActions actions_ { [this] { return songs_; }, [this](const QList<songInfoModel>&) { reload(); }, this };
};

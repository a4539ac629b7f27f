#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QLocalServer;

// The open-URL entry. The running app listens on a local socket named after its app container;
// a second process started with a URL (from the browser, through the .desktop scheme handlers)
// hands the URL over and exits, and the running app routes it like any opened URL.
class OpenUrlChannel : public QObject {
    Q_OBJECT
public:
    explicit OpenUrlChannel(QString serverName = defaultServerName(), QObject* parent = nullptr);

    [[nodiscard]] static QString defaultServerName();

    // Starts listening; a socket left behind by a crashed instance is taken over.
    bool listen();
    // Hands `url` to the process listening on `serverName`. False when none answered.
    static bool handOff(const QUrl& url, const QString& serverName = defaultServerName(), int timeoutMs = 2000);

signals:
    void urlOpened(const QUrl& url);

private:
    void readFrom(class QLocalSocket* socket);

    QString serverName_;
    QLocalServer* server_;
};

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QLocalServer;
class QLocalSocket;

// The running app's door for later launches on its home. The app that holds the home's instance
// lock listens on a local socket in its app container; a later launch hands over the URLs it was
// started with (sign-in redirects, from the browser through the .desktop scheme handlers), or none,
// and exits; the running app routes the URLs like any opened URL and comes to the front. Only a
// process of the same user is heard, and only such a process is handed anything.
class OpenUrlChannel : public QObject {
    Q_OBJECT
public:
    explicit OpenUrlChannel(QString serverName = defaultServerName(), QObject* parent = nullptr);

    [[nodiscard]] static QString defaultServerName();
    [[nodiscard]] const QString& serverName() const { return serverName_; }

    // Starts listening, taking over the socket a killed app left. Only for the holder of the
    // home's instance lock: no other app can be listening then.
    bool listen();
    // Hands `urls` to the app listening on `serverName`; true once it has taken them. False when
    // none listens, or it does not answer within `timeoutMs`.
    static bool handOff(const QList<QUrl>& urls, const QString& serverName = defaultServerName(), int timeoutMs = 2000);

signals:
    // For each URL of a hand-off, in order, then once for the hand-off itself.
    void urlOpened(const QUrl& url);
    void frontRequested();

private:
    void accept(QLocalSocket* socket);

    QString serverName_;
    QLocalServer* server_;
};

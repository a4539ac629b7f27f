#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

// A desktop's view of the app's MPRIS player: calls and property reads on a session-bus
// connection of its own, so that every one travels over the bus, and the player's signals as
// they arrive.
class MprisClient : public QObject {
    Q_OBJECT
public:
    static inline const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

    MprisClient();
    ~MprisClient() override;

    // Waits for the reply; a reply that is not one fails the running test.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {});
    QDBusMessage callPlayer(const QString& method, const QVariantList& arguments = {});
    QVariant property(const QString& interface, const QString& name);
    QVariant playerProperty(const QString& name);
    QVariantMap metadata();
    // The last PlaybackStatus the player announced; empty before the first.
    [[nodiscard]] QString announcedStatus() const;

    QList<QVariantMap> changes;
    QList<qlonglong> seekedTo;

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void seeked(qlonglong position);

private:
    QDBusConnection connection_;
};

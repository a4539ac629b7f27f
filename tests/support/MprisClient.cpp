/*
 * Talks to the app's MPRIS service over a session-bus connection of its own name, so calls and
 * property reads go out on the bus rather than straight to the object. The constructor subscribes
 * to the player's PropertiesChanged and Seeked signals, whose slots append to the public changes
 * and seekedTo lists; announcedStatus reads changes from the newest back. Method calls and
 * property reads pass through call, which blocks in a local event loop until the reply comes or
 * five seconds pass; property, playerProperty and metadata are built on it.
 */
#include "support/MprisClient.h"

#include "platform/mediacontrols/MprisService.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The destructor disconnects by this name, so it must stay the one handed to connectToBus.
const QString connectionName = QStringLiteral("mprisClient");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

MprisClient::MprisClient()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
{
    // PropertiesChanged arrives on the standard properties interface for every interface of the
    // object; propertiesChanged keeps only the player's.
    connection_.connect(MprisService::serviceName, MprisService::objectPath, propertiesInterface,
        QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    connection_.connect(MprisService::serviceName, MprisService::objectPath, playerInterface, QStringLiteral("Seeked"),
        this, SLOT(seeked(qlonglong)));
}

MprisClient::~MprisClient()
{
    QDBusConnection::disconnectFromBus(connectionName);
}

QDBusMessage MprisClient::call(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(MprisService::serviceName, MprisService::objectPath, interface, method);
    message.setArguments(arguments);
    // The watcher's finished signal ends the wait, and the five-second timer bounds it when no
    // reply comes.
    QDBusPendingCall pending = connection_.asyncCall(message);
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // The reply may already be in before the loop starts, and then there is nothing to wait for.
    if (!pending.isFinished())
        loop.exec();
    // A failed expectation marks the test failed without stopping it; the reply is returned either
    // way, with its error text in the failure message.
    EXPECT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage) << pending.reply().errorMessage().toStdString();
    return pending.reply();
}

QDBusMessage MprisClient::callPlayer(const QString& method, const QVariantList& arguments)
{
    return call(playerInterface, method, arguments);
}

QVariant MprisClient::property(const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(propertiesInterface, QStringLiteral("Get"), { interface, name });
    // Properties.Get answers with one variant wrapped in a QDBusVariant; an empty reply gives an
    // invalid QVariant.
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
}

QVariant MprisClient::playerProperty(const QString& name)
{
    return property(playerInterface, name);
}

QVariantMap MprisClient::metadata()
{
    // Metadata comes back as an a{sv} still in QDBusArgument form, so qdbus_cast turns it into a
    // map.
    return qdbus_cast<QVariantMap>(playerProperty(QStringLiteral("Metadata")).value<QDBusArgument>());
}

QString MprisClient::announcedStatus() const
{
    // A later announcement supersedes an earlier one: changes [{PlaybackStatus: Playing},
    // {Volume}, {PlaybackStatus: Paused}] gives Paused.
    for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
        if (it->contains(QStringLiteral("PlaybackStatus")))
            return it->value(QStringLiteral("PlaybackStatus")).toString();
    }
    return {};
}

void MprisClient::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    if (interface == playerInterface)
        changes.append(changed);
}

void MprisClient::seeked(qlonglong position)
{
    seekedTo.append(position);
}

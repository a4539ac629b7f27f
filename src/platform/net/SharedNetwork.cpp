/*
 * Created on first use with the application as parent; the QPointer makes a new one if that parent
 * has deleted it.
 */
#include "platform/net/SharedNetwork.h"

#include "platform/net/RequestDeadline.h"

#include <QCoreApplication>
#include <QPointer>

QNetworkAccessManager& sharedNetworkAccessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new DeadlineNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

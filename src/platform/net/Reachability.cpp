/*
 * Answers whether the network can be reached. The shared Reachability comes from ReplaceableShared
 * and defaults to SystemReachability. That one first asks Qt's network information backend; when
 * there is no backend, or it answers Unknown, it parses the kernel's IPv4 route table instead.
 */
#include "platform/net/Reachability.h"

#include "platform/core/ReplaceableShared.h"

#include <QFile>
#include <QList>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {
constexpr unsigned routeIsUp = 0x0001;

QNetworkInformation* networkInformation()
{
    // The backend is loaded once per process; when none offers reachability, every later call
    // returns nullptr without trying again.
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return loaded ? QNetworkInformation::instance() : nullptr;
}

bool isUpAndNotLoopback(const QString& name)
{
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(name);
    const auto flags = interface.flags();
    // An unknown name gives an invalid interface, which is refused whatever its flags read.
    return interface.isValid() && flags.testFlag(QNetworkInterface::IsUp)
        && flags.testFlag(QNetworkInterface::IsRunning) && !flags.testFlag(QNetworkInterface::IsLoopBack);
}

QByteArray systemRouteTable()
{
    QFile table(QStringLiteral("/proc/net/route"));
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}
} // namespace

Reachability& Reachability::shared()
{
    return ReplaceableShared<Reachability, SystemReachability>::get();
}

void Reachability::setShared(Reachability* reachability)
{
    ReplaceableShared<Reachability, SystemReachability>::replace(reachability);
}

bool SystemReachability::isReachable()
{
    if (QNetworkInformation* information = networkInformation()) {
        switch (information->reachability()) {
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Site:
            return true;
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local:
            return false;
        // Unknown leaves the switch and falls through to the route-table check below.
        case QNetworkInformation::Reachability::Unknown:
            break;
        }
    }
    return hasDefaultRoute(systemRouteTable(), isUpAndNotLoopback);
}

bool hasDefaultRoute(QByteArrayView routeTable, const std::function<bool(const QString&)>& isUsableInterface)
{
    const QList<QByteArray> lines = routeTable.toByteArray().split('\n');
    // The first line names the columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        // Short lines are skipped, including the empty one after the final newline; a table with
        // no data lines therefore gives false.
        if (fields.size() < 8)
            continue;
        bool flagsRead = false;
        const unsigned flags = fields[3].toUInt(&flagsRead, 16);
        // A default route has destination and mask both zero, e.g. "eth0 00000000 0102A8C0 0003 0
        // 0 100 00000000": the hex flags 0x3 include the up bit, so eth0 is then tested.
        const bool isDefault = fields[1] == "00000000" && fields[7] == "00000000";
        if (flagsRead && (flags & routeIsUp) && isDefault && isUsableInterface(QString::fromLocal8Bit(fields[0])))
            return true;
    }
    return false;
}

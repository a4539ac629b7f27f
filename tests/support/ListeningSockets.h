#pragma once

#include <QDir>
#include <QFile>
#include <QSet>

#include <unistd.h>

// The TCP ports this process listens on: its socket descriptors matched with the kernel's table
// of listening sockets (state 0A) by inode.
[[nodiscard]] inline QList<quint16> listeningPorts()
{
    QSet<QByteArray> inodes;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const ssize_t length
            = ::readlink(descriptors.filePath(fd).toLocal8Bit().constData(), target, sizeof(target) - 1);
        const QByteArray name(target, length > 0 ? length : 0);
        if (name.startsWith("socket:["))
            inodes.insert(name.mid(8).chopped(1));
    }
    QList<quint16> ports;
    for (const char* table : { "/proc/self/net/tcp", "/proc/self/net/tcp6" }) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
            if (fields.size() > 9 && fields[3] == "0A" && inodes.contains(fields[9]))
                ports << quint16(fields[1].split(':').value(1).toUInt(nullptr, 16));
        }
    }
    return ports;
}

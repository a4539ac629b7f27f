#include "support/PrivateXServer.h"

PrivateXServer::PrivateXServer()
{
    // The server writes the number it picked to the descriptor named, here its own output.
    server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!server.waitForStarted())
        return;
    while (!server.canReadLine() && server.waitForReadyRead(10000)) { }
    const QByteArray number = server.readLine().trimmed();
    if (!number.isEmpty())
        displayName = QLatin1Char(':') + QString::fromLatin1(number);
}

PrivateXServer::~PrivateXServer()
{
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished();
}

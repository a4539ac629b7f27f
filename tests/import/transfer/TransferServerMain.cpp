// Serves the Wi-Fi transfer of $TUNEVALE_HOME on 127.0.0.1 for the browser tests and the transfer
// benchmark. Argument: the port (0, the default, picks a free one). Prints "listening <port>"
// once the server is up, then runs until it is killed.
#include "import/transfer/TransferViewModel.h"
#include "platform/core/FreedMemory.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The app's heap: the benchmark weighs the server's memory as the app holds it.
    fixHeapThresholds();
    QCoreApplication application(argc, argv);
    const quint16 port = argc > 1 ? QByteArray(argv[1]).toUShort() : 0;
    TransferViewModel model;
    model.setServerEndpoint(QHostAddress::LocalHost, port);
    model.startServer();
    if (!model.isServerRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(model.serverStartError().value_or(QString())));
        return 1;
    }
    std::printf("listening %s\n", qPrintable(model.serverLink().section(u':', -1)));
    std::fflush(stdout);
    return application.exec();
}

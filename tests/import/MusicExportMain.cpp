// Exports the audio files named on the command line into the store of $TUNEVALE_HOME, as the
// music-library import exports picked items, for the test that kills an export part way. Quits
// once every item has been counted.
#include "import/local/LocalImportManager.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    LocalImportManager manager;
    manager.onFinished = [] { QCoreApplication::quit(); };
    QList<MediaItem> items;
    for (const QString& path : application.arguments().mid(1))
        items.append(MediaItem { QFileInfo(path).completeBaseName(), {}, {}, 0, path });
    manager.importMediaItems(items);
    return manager.isImporting() ? application.exec() : 0;
}

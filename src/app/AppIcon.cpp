/*
 * Builds the window icon from every tunevale.png under the icon theme's resource folders, one file
 * per size.
 */
#include "app/AppIcon.h"

#include <QDirIterator>

QIcon appIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons/hicolor"), { QStringLiteral("tunevale.png") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}

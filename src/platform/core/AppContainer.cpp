/*
 * Resolves the app's storage folders under one root and creates each one, owner-only, every time
 * its path is asked for. Each accessor builds its path on rootPath() and passes it through
 * ensured().
 */
#include "platform/core/AppContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace {
// Ignores whether creation worked and returns the path either way.
QString ensured(const QString& path)
{
    AppContainer::makePrivateFolder(path);
    return path;
}
} // namespace

namespace AppContainer {

bool makePrivateFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    const QString parent = folder.absolutePath();
    // Ancestors are made first, from the top down. The recursion ends at the file system root,
    // whose parent is itself.
    if (parent != folder.absoluteFilePath() && !makePrivateFolder(parent))
        return false;
    // EEXIST counts as success, so a concurrent creator of the same folder does not make this call
    // fail.
    return ::mkdir(QFile::encodeName(folder.absoluteFilePath()).constData(), 0700) == 0 || errno == EEXIST;
}

QString rootPath()
{
    const QString home = qEnvironmentVariable("TUNEVALE_HOME");
    if (!home.isEmpty())
        return ensured(QDir(home).absolutePath());
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString documentsPath()
{
    return ensured(rootPath() + QStringLiteral("/Documents"));
}

QString preferencesFilePath()
{
    return ensured(rootPath() + QStringLiteral("/Preferences")) + QStringLiteral("/defaults.ini");
}

QString cachesPath()
{
    return ensured(rootPath() + QStringLiteral("/Caches"));
}

QString temporaryPath()
{
    return ensured(rootPath() + QStringLiteral("/tmp"));
}

} // namespace AppContainer

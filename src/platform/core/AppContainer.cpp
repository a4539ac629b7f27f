#include "platform/core/AppContainer.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

namespace AppContainer {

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

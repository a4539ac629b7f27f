/*
 * Resolves a plug-in name to lib<name>.so in the plug-in folder. That folder is the environment
 * override when it is non-empty, and otherwise a lib subfolder beside the executable's folder. A
 * load that yields no root object ends the app through qFatal.
 */
#include "platform/core/LoadedPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace {
QString pluginFolder()
{
    const QString configured = qEnvironmentVariable("TUNEVALE_PLUGIN_PATH");
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/tunevale"));
}
} // namespace

QObject* LoadedPlugin::instance(const QString& name)
{
    QPluginLoader loader(QDir(pluginFolder()).filePath(QStringLiteral("lib%1.so").arg(name)));
    QObject* root = loader.instance();
    if (!root)
        qFatal("Cannot load the plug-in %s: %s", qPrintable(name), qPrintable(loader.errorString()));
    return root;
}

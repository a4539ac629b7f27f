#pragma once

#include <QObject>

// A plug-in of the app's own, loaded when the app first needs what it carries: the part of a
// layer that links a library with many more under it (Qt Multimedia and the sound server's
// client, ...), kept out of a start that does not use it. Plug-ins live in lib/tunevale beside
// the executable's bin folder (the build tree and an installed tree alike), or in
// TUNEVALE_PLUGIN_PATH when that is set (tests, whose executables live elsewhere). A plug-in that
// is missing or does not load ends the app with its name, as a missing linked library would.
namespace LoadedPlugin {
// The root object of plug-in `name` (its file is lib<name>.so), loaded once; main thread.
QObject* instance(const QString& name);

// The plug-in's root object as the interface it declares.
template <typename Interface> Interface& as(const QString& name)
{
    auto* object = qobject_cast<Interface*>(instance(name));
    if (!object)
        qFatal("The plug-in %s does not offer %s", qPrintable(name), qobject_interface_iid<Interface*>());
    return *object;
}
} // namespace LoadedPlugin

/*
 * Keeps the plug-in's sound server in one pointer, set by the first shared() call, which then
 * announces the load; loaded() only reads the pointer.
 */
#include "platform/audio/SoundServer.h"

#include "platform/audio/SoundServerLoading.h"
#include "platform/core/LoadedPlugin.h"

namespace {
SoundServer* server = nullptr;
} // namespace

SoundServer& SoundServer::shared()
{
    if (!server) {
        server = &LoadedPlugin::as<SoundServer>(QStringLiteral("tunevale_sound_server"));
        emit SoundServerLoading::shared().loaded();
    }
    return *server;
}

SoundServer* SoundServer::loaded()
{
    return server;
}

SoundServerLoading& SoundServerLoading::shared()
{
    static SoundServerLoading loading;
    return loading;
}

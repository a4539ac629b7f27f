#include "platform/audio/SoundServer.h"

#include "platform/core/LoadedPlugin.h"
#include "platform/core/NotificationCenter.h"

namespace {
SoundServer* server = nullptr;
} // namespace

SoundServer& SoundServer::shared()
{
    if (!server) {
        server = &LoadedPlugin::as<SoundServer>(QStringLiteral("tunevale_sound_server"));
        NotificationCenter::defaultCenter().post(soundServerLoadedNotification);
    }
    return *server;
}

SoundServer* SoundServer::loaded()
{
    return server;
}

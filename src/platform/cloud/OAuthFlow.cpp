#include "platform/cloud/OAuthFlow.h"

#include "platform/core/LoadedPlugin.h"

OAuthFlowFactory& OAuthFlowFactory::shared()
{
    return LoadedPlugin::as<OAuthFlowFactory>(QStringLiteral("tunevale_oauth_flow"));
}

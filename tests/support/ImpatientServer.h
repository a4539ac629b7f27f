#pragma once

#include "platform/net/HttpServer.h"

#include <chrono>

// Server settings whose deadlines run out after `deadline`, soon enough for a test to watch.
inline HttpServerSettings impatientServerSettings(std::chrono::milliseconds deadline)
{
    HttpServerSettings settings;
    settings.headTimeout = deadline;
    settings.bodyTimeout = deadline;
    settings.bodyProgressBytes = 64;
    return settings;
}

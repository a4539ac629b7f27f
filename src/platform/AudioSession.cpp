/*
 * Serves a built-in session unless one is installed through setShared. setCategory here only
 * records the category and always reports success.
 */
#include "platform/AudioSession.h"

namespace {
AudioSession* installed = nullptr;
}

AudioSession& AudioSession::shared()
{
    static AudioSession session;
    return installed ? *installed : session;
}

void AudioSession::setShared(AudioSession* session)
{
    installed = session;
}

bool AudioSession::setCategory(Category category)
{
    category_ = category;
    return true;
}

#pragma once

#include "platform/audio/AudioOutput.h"

// A Qt Multimedia sink on PulseAudio or PipeWire playing to `device`, fed in push mode.
[[nodiscard]] std::unique_ptr<AudioOutput> makeQtAudioOutput(QAudioDevice device);

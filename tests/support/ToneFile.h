#pragma once

#include <QString>

// Writes `seconds` of a 440 Hz tone to `path`, encoded as its extension says: mp3, flac, m4a,
// wav or ogg. False when the file could not be written.
bool writeToneFile(const QString& path, double seconds, int sampleRate = 44100, int channelCount = 2);

#pragma once

#include "platform/core/StagedFile.h"

#include <QString>

// Writes the audio of `source` as an M4A file at `destination`, with its title, artist, album and
// first cover. AAC and ALAC audio is copied as it is; anything else is decoded and encoded as AAC
// at 256 kb/s. The file is written under a hidden name and replaces `destination` only once
// complete: a failed export leaves an earlier file there untouched and nothing of its own, and
// answers whether the source could not be read or the file not be written. Any thread; the whole
// file is never held in memory.
StagedWrite exportM4A(const QString& source, const QString& destination);

#pragma once

#include <QString>

namespace Utilities {
// Removes the song file Documents/Transfer/<named>. The name must be one plain file name (not "",
// "." or "..", no "/" and no control character) of a regular file; anything else, and any
// failure, is printed and removes nothing.
void deleteSongFile(const QString& named);
} // namespace Utilities

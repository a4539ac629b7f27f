#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The benchmark's library: tagged files of every accepted type, some with cover art, in folders
// one to three levels deep, made with FFmpeg's encoders and muxers.

enum class LibraryOrigin { Generated, Foreign };

// Makes `count` files under `root` unless a complete library of that size is there. Only a missing
// or empty folder is written to as it is. A folder this generator made (it carries the generator's
// hidden marker) for another count, or whose making was cut short, is emptied and made anew only
// with REPLACE_LIBRARY=1 in the environment and when it holds no file the generator did not make;
// what it deletes is printed first. Any other folder is left as it is and answered as Foreign, for
// measuring read-only. None when a file could not be written, a folder of the generator's is left
// as it is, or a foreign folder holds no audio file.
std::optional<LibraryOrigin> ensureLibrary(const QString& root, int count);

// Whether the file of that index carries cover art.
bool hasCover(int index);

// The audio files under `root`, hidden entries skipped, as a library scan finds them.
QStringList walk(const QString& root);

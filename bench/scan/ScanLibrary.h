#pragma once

#include <QString>
#include <QStringList>

// The benchmark's library: tagged files of every accepted type, some with cover art, in folders
// one to three levels deep, made with FFmpeg's encoders and muxers.

// Makes `count` files under `root` unless a complete library of that size is there; false when a
// file could not be written.
bool ensureLibrary(const QString& root, int count);

// Whether the file of that index carries cover art.
bool hasCover(int index);

// The audio files under `root`, hidden entries skipped, as a library scan finds them.
QStringList walk(const QString& root);

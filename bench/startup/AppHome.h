#pragma once

#include <QString>

// Homes for the app in the benchmarks that start it.

// A home in which the app has been used before: its first screen is the Songs tab.
void prepareHome(const QString& home);

// Links the library's files into the home's song store, copying where a link cannot be made; with
// `copies` above one, each copy goes into a folder of its own ("Copy 1", ...).
[[nodiscard]] bool fillSongStore(const QString& home, const QString& library, int copies = 1);

#pragma once

#include <QString>

// The app's one root folder: $TUNEVALE_HOME when set, else the platform's app data location.
// Documents, preferences, caches and temporary files all live under it, so a test that points
// TUNEVALE_HOME at a temporary folder is fully isolated. The folders are the app's alone: those it
// makes are made 0700, whatever the umask.
namespace AppContainer {
[[nodiscard]] QString rootPath();
[[nodiscard]] QString documentsPath();
[[nodiscard]] QString preferencesFilePath();
[[nodiscard]] QString cachesPath();
[[nodiscard]] QString temporaryPath();
// Makes `path`, and the folders missing above it, 0700; true when it is a folder.
bool makePrivateFolder(const QString& path);
} // namespace AppContainer

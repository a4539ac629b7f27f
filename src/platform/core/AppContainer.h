#pragma once

#include <QString>

// The app's one root folder: $TUNEVALE_HOME when set, else the platform's app data location.
// Documents, preferences, caches and temporary files all live under it, so a test that points
// TUNEVALE_HOME at a temporary folder is fully isolated.
namespace AppContainer {
[[nodiscard]] QString rootPath();
[[nodiscard]] QString documentsPath();
[[nodiscard]] QString preferencesFilePath();
[[nodiscard]] QString cachesPath();
[[nodiscard]] QString temporaryPath();
} // namespace AppContainer

#pragma once

#include <QLatin1String>
#include <QString>
#include <QUrl>

#include <optional>

// The app's Documents folder; none when it is missing and cannot be made.
[[nodiscard]] std::optional<QString> documentsDirectory();

// The song store's folder name inside Documents.
inline constexpr QLatin1String transferFolderName("Transfer");

namespace FileManager {
// The song store, Documents/Transfer, made when missing. None when there is no Documents folder
// or the store cannot be made; callers then skip their work. Any thread.
[[nodiscard]] std::optional<QUrl> transferFolderURL();
// The same folder as a local path, for the scans.
[[nodiscard]] std::optional<QString> transferFolderPath();
} // namespace FileManager

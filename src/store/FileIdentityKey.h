#pragma once

#include "platform/core/FileAttributes.h"

#include <QString>

#include <optional>

// What the caches know a file's content by: "<path>|<size>|<modification time in seconds since
// 1970>". A file written again gets a new key through its size or time. Without attributes the
// size reads 0 and the time 0.0.
[[nodiscard]] QString fileIdentityKey(const QString& path, const std::optional<FileAttributes>& attributes);

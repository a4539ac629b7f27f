#pragma once

#include <QString>

#include <optional>

// A file is written under a hidden name beside its destination and moved into place only once
// complete: listings pass over it while it fills, and a failed write leaves nothing behind.

// A new, empty hidden file in the destination's folder; none when the folder refuses it.
[[nodiscard]] std::optional<QString> createStagingFile(const QString& destination);

// Moves the finished `staging` file to `destination`. With `replace` false an existing destination
// is kept and the move fails. The staging file is gone afterwards whatever the outcome.
bool moveIntoPlace(const QString& staging, const QString& destination, bool replace);

// Copies the bytes of `source` over the file at `target`, a chunk at a time; false on any error.
bool copyFileContents(const QString& source, const QString& target);

#pragma once

#include <QString>

#include <optional>

// A file is written under a hidden name beside its destination and moved into place only once
// complete: listings pass over it while it fills, and a failed write leaves nothing behind.

// How writing a file into place ended.
enum class StagedWrite { Written, SourceUnreadable, DestinationTaken, NoSpace, Failed };

// What a failed write's `error` (an errno value) means for it.
[[nodiscard]] StagedWrite stagedWriteFailure(int error);

// A new, empty, live staging file (see StagingFiles.h) in the destination's folder; none, with
// errno set, when the folder refuses it.
[[nodiscard]] std::optional<QString> createStagingFile(const QString& destination);

// Removes a staging file that is not to be moved into place.
void discardStagingFile(const QString& staging);

// Moves the finished `staging` file to `destination`. With `replace` false an existing destination
// is kept and the move ends as DestinationTaken. The staging file is gone afterwards whatever the
// outcome.
StagedWrite moveIntoPlace(const QString& staging, const QString& destination, bool replace);

// Copies the bytes of `source` over the file at `target`, a chunk at a time.
StagedWrite copyFileContents(const QString& source, const QString& target);

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The hidden files that writers fill beside their destinations before moving them into place.
// Each is named with a prefix and a random hexadecimal number, and counts as live from its making
// until its writer releases it, having moved it into place or removed it, or its process ends.
// What a writer stopped by a crash or a kill left behind is removed by removeAbandonedStagingFiles,
// in any process. Any thread.

inline constexpr const char* stagingPrefix = ".staging-";
inline constexpr const char* uploadPrefix = ".upload-";

struct OpenStagingFile {
    int fd;
    QByteArray path;
};

// A new, empty, live staging file in `folder`, named with `prefix` (one of the two above) and open
// for writing. None, with errno set, when the folder refuses it.
[[nodiscard]] std::optional<OpenStagingFile> openStagingFile(const QByteArray& folder, const char* prefix);

// The staging file at `path` is no longer written; called once it has been moved or removed.
void releaseStagingFile(const QByteArray& path);

// Removes from `folder`, and from the folders directly inside it, every staging file that no writer
// of any process holds. Nothing else is touched: not a link, a folder or any other file.
void removeAbandonedStagingFiles(const QString& folder);

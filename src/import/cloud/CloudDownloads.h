#pragma once

#include <QString>
#include <QStringList>

// The audio extensions a cloud listing keeps, lower case. Not the song store's own list: a
// downloaded .ogg or .wma reaches the Transfer folder without showing in the song lists.
inline const QStringList audioFileExtensions { QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),
    QStringLiteral("m4a"), QStringLiteral("flac"), QStringLiteral("aac"), QStringLiteral("wma"),
    QStringLiteral("aiff") };

// The text after the last dot of the name's last path component; empty when there is none.
[[nodiscard]] QString pathExtension(const QString& name);
// Whether anything of this name exists directly in the Transfer folder; false without one.
[[nodiscard]] bool isAlreadyDownloaded(const QString& name);
// A download's progress as its row shows it: the whole percentage, truncated, and "% Complete".
[[nodiscard]] QString downloadProgressText(double fractionCompleted);
// The same from the bytes written of those expected, computed in single precision.
[[nodiscard]] QString downloadProgressText(qint64 written, qint64 expected);
// A name from a cloud listing as a file name in the Transfer folder: every character kept but "/",
// which no file name can hold and which becomes "_", in composed form (NFC).
[[nodiscard]] QString cloudFileName(const QString& name);
// Whether a name from a cloud listing may become a file name in the Transfer folder: one that is
// not empty once made a file name and that songFileNameFault does not refuse (NUL among the
// control characters it refuses).
[[nodiscard]] bool isDownloadableName(const QString& name);

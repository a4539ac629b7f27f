#pragma once

#include <QByteArrayView>
#include <QStringView>

// Finding a container by content means asking every demuxer FFmpeg knows, which costs more than
// reading the whole header. A file whose first bytes carry the signature of the container its
// extension names needs none of that.
//
// The FFmpeg demuxer for `extension` (lower case, no dot) when `start`, the bytes where the
// container begins (after any leading ID3v2 tag), carry that container's signature; else null.
[[nodiscard]] const char* demuxerNamedBySignature(QStringView extension, QByteArrayView start);

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the app reads of a media file without playing it: the common tags, the duration and the
// attached pictures. Only the container's header is read (libavformat); the audio is never
// decoded as a whole. A file that cannot be opened, or whose header cannot be read within the
// input's bounds (MediaInput), reads as one with no tags, no pictures and no duration.
class MediaAsset {
public:
    enum class CommonKey { Artist, AlbumName, Type, Title, Artwork };

    struct MetadataItem {
        CommonKey commonKey;
        std::optional<QString> stringValue;
        std::optional<QByteArray> dataValue;
    };

    // Whether the attached pictures are copied out: a song's record needs none of them.
    enum class Pictures { Included, Left };

    explicit MediaAsset(const QString& path, Pictures pictures = Pictures::Included);

    // Only the attached pictures, in stream order, from the file's header: no stream is probed for
    // a length, which for a raw stream means decoding its first frames. Empty for a header beyond
    // the read bound.
    [[nodiscard]] static QList<QByteArray> attachedPictures(const QString& path);

    // Tags in the order the file holds them, then every attached picture in stream order.
    [[nodiscard]] const QList<MetadataItem>& commonMetadata() const { return commonMetadata_; }
    // Seconds; 0 when the file gives none.
    [[nodiscard]] double duration() const { return duration_; }

private:
    QList<MetadataItem> commonMetadata_;
    double duration_ = 0;
};

#include "store/SongMetadataLoader.h"

#include "platform/audio/MediaAsset.h"
#include "store/DurationText.h"

namespace {
// Only the first item under a key counts, even when it has no text and a later one has.
QString firstText(const QList<MediaAsset::MetadataItem>& items, MediaAsset::CommonKey key)
{
    for (const MediaAsset::MetadataItem& item : items) {
        if (item.commonKey == key)
            return item.stringValue.value_or(QStringLiteral("unknown"));
    }
    return QStringLiteral("unknown");
}
} // namespace

SongMetadataCache::Entry loadSongMetadata(const QString& path)
{
    const MediaAsset asset(path, MediaAsset::Pictures::Left);
    const auto& items = asset.commonMetadata();
    return {
        .artist = firstText(items, MediaAsset::CommonKey::Artist),
        .album = firstText(items, MediaAsset::CommonKey::AlbumName),
        .genre = firstText(items, MediaAsset::CommonKey::Type),
        .name = firstText(items, MediaAsset::CommonKey::Title),
        .length = durationText(asset.duration()),
    };
}

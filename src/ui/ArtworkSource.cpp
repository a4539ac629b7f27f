/*
 * A single process-wide source, built on first use. It reports nothing cached and loads the
 * placeholder, a 600 by 600 asset made once, for every song.
 */
#include "ui/ArtworkSource.h"

#include "platform/ImageAssets.h"

QImage ArtworkSource::placeholderImage()
{
    static const QImage placeholder = ImageAssets::image(QStringLiteral("songImage-1"), QSize(600, 600));
    return placeholder;
}

ArtworkSource& ArtworkSource::shared()
{
    static ArtworkSource source {
        [](const QString&, bool) { return std::optional<QImage>(); },
        [](const QString&, bool) { return placeholderImage(); },
        &placeholderImage,
    };
    return source;
}

/*
 * Keeps one view's artwork in step with its song link and thumbnail flag. A change to either, and
 * completion under QML, calls refresh. Refresh shows the placeholder or a cached image at once, or
 * else starts a load on the runner. The load's result comes back to the main thread and is applied
 * only if no later refresh has run.
 */
#include "ui/ArtworkLoader.h"

#include "store/ArtworkSource.h"

#include <QPointer>

ArtworkLoader::ArtworkLoader(QObject* parent)
    : ArtworkLoader(utilityRunner(), parent)
{ }

ArtworkLoader::ArtworkLoader(BackgroundRunner runner, QObject* parent)
    : QObject(parent)
    , runner_(std::move(runner))
{ }

void ArtworkLoader::setSongLink(const QString& songLink)
{
    if (songLink_ == songLink)
        return;
    songLink_ = songLink;
    emit songLinkChanged();
    refresh();
}

void ArtworkLoader::setThumbnail(bool thumbnail)
{
    if (thumbnail_ == thumbnail)
        return;
    thumbnail_ = thumbnail;
    emit thumbnailChanged();
    refresh();
}

QImage ArtworkLoader::image() const
{
    // Until something has been applied, the view shows the shared placeholder.
    return image_ ? *image_ : ArtworkSource::shared().placeholder();
}

void ArtworkLoader::componentComplete()
{
    complete_ = true;
    refresh();
}

void ArtworkLoader::refresh()
{
    // Built by QML, it waits until all its properties are set.
    if (!complete_)
        return;
    // Bumped by every refresh, even one answered at once, so a load still running for an older
    // link or flag is ignored when it returns.
    const quint64 generation = ++generation_;
    const ArtworkSource& source = ArtworkSource::shared();
    if (songLink_.isEmpty()) {
        apply(source.placeholder());
        return;
    }
    if (std::optional<QImage> cached = source.cached(songLink_, thumbnail_)) {
        apply(*cached);
        return;
    }
    // The weak reference is read on the main thread only: the result goes through the application.
    runner_([load = source.load, songLink = songLink_, thumbnail = thumbnail_, self = QPointer(this), generation] {
        // The image is loaded on the runner's thread, and only the generation check and apply run
        // on the main thread.
        publishOnMainThread(self, [image = load(songLink, thumbnail), generation](ArtworkLoader& loader) {
            if (loader.generation_ == generation)
                loader.apply(image);
        });
    });
}

void ArtworkLoader::apply(const QImage& image)
{
    // An equal image emits nothing, so reloading the same artwork does not stir bindings.
    if (image_ && *image_ == image)
        return;
    image_ = image;
    emit imageChanged();
}

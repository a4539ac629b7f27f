/*
 * Publishes the current song's title, timing and artwork to the now-playing center. Cached artwork
 * goes out with the first update. Otherwise the info goes out without artwork, the image is loaded
 * on artworkRunner_, and it is merged in on the main thread only if the same file still plays.
 */
#include "app/AppDelegate.h"

#include "platform/core/BackgroundTasks.h"
#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "playback/PlayQueue.h"
#include "store/ArtworkSource.h"

namespace {
// Merges artwork that arrived late, only while the player still holds the file it belongs to.
void mergeArtwork(const AppDelegate& delegate, const QString& path, const QImage& image)
{
    if (!delegate.avPlayer || delegate.avPlayer->url().toLocalFile() != path)
        return;
    auto& center = NowPlayingInfoCenter::defaultCenter();
    // Reads back what was published, so the merge keeps title and timing and replaces only the
    // artwork.
    NowPlayingInfo info = center.nowPlayingInfo().value_or(NowPlayingInfo {});
    info.artwork = image;
    center.setNowPlayingInfo(info);
}
} // namespace

void AppDelegate::updateNowPlayingInfo()
{
    const auto& list = PlayQueue::activeList(*this);
    // A negative index or an empty queue publishes nothing and leaves the previous info in place.
    if (indexPlay < 0 || list.isEmpty())
        return;
    const songInfoModel& song = list.at(PlayQueue::wrapped(indexPlay, list.size()));

    NowPlayingInfo info;
    info.title = song.songTitle;
    info.artist = QStringLiteral("Tunevale");
    if (avPlayer) {
        info.elapsedPlaybackTime = avPlayer->currentTime();
        info.playbackDuration = avPlayer->duration();
        info.playbackRate = avPlayer->rate();
    }
    auto& center = NowPlayingInfoCenter::defaultCenter();
    const auto& link = song.songLink;
    if (link && !link->isEmpty()) {
        if (auto image = ArtworkSource::shared().cached(*link, false)) {
            info.artwork = std::move(*image);
            center.setNowPlayingInfo(info);
            return;
        }
    }
    center.setNowPlayingInfo(info);
    // A song with no link stays without artwork.
    if (!link)
        return;
    // The path travels with the image so mergeArtwork can compare it with the player's file once
    // loading ends.
    artworkRunner_([load = ArtworkSource::shared().load, weak = QPointer<AppDelegate>(this), path = *link] {
        publishOnMainThread(
            weak, [path, image = load(path, false)](AppDelegate& delegate) { mergeArtwork(delegate, path, image); });
    });
}

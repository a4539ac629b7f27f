/*
 * Publishes Now Playing for the song at indexPlay_: its title, a fixed artist, and the player's
 * times and rate. Artwork is taken from the cache at once when it is there. Otherwise it is loaded
 * on artworkRunner_ and merged back on the main thread by mergeArtwork.
 */
#include "playback/PlaybackEngine.h"

#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "playback/PlayQueue.h"
#include "store/ArtworkSource.h"

void PlaybackEngine::mergeArtwork(const QString& path, const QImage& image)
{
    // An image that arrives after the player moved to another file is dropped.
    if (!avPlayer_ || avPlayer_->url().toLocalFile() != path)
        return;
    auto& center = NowPlayingInfoCenter::defaultCenter();
    // Only the artwork is replaced; the other fields already published stay.
    NowPlayingInfo info = center.nowPlayingInfo().value_or(NowPlayingInfo {});
    info.artwork = image;
    center.setNowPlayingInfo(info);
}

void PlaybackEngine::updateNowPlayingInfo()
{
    const auto& list = activeList();
    if (indexPlay_ < 0 || list.isEmpty())
        return;
    const songInfoModel& song = list.at(PlayQueue::wrapped(indexPlay_, list.size()));

    NowPlayingInfo info;
    info.title = song.songTitle;
    info.artist = QStringLiteral("Tunevale");
    if (avPlayer_) {
        info.elapsedPlaybackTime = avPlayer_->currentTime();
        info.playbackDuration = avPlayer_->duration();
        // Nothing moves while the player waits.
        info.playbackRate = avPlayer_->isPlaying() ? avPlayer_->rate() : 0.0F;
    }
    auto& center = NowPlayingInfoCenter::defaultCenter();
    const auto& link = song.songLink;
    // The cache is consulted only for a non-empty link. A hit publishes everything in one go.
    if (link && !link->isEmpty()) {
        if (auto image = ArtworkSource::shared().cached(*link, false)) {
            info.artwork = std::move(*image);
            center.setNowPlayingInfo(info);
            return;
        }
    }
    center.setNowPlayingInfo(info);
    // A song without a link is published without artwork.
    if (!link)
        return;
    artworkRunner_([load = ArtworkSource::shared().load, weak = QPointer(this), path = *link] {
        publishOnMainThread(
            weak, [path, image = load(path, false)](PlaybackEngine& engine) { engine.mergeArtwork(path, image); });
    });
}

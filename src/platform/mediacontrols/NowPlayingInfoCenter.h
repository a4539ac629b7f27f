#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What the desktop shows of the song that plays. Every value may be left out.
struct NowPlayingInfo {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<double> elapsedPlaybackTime;
    std::optional<double> playbackDuration;
    std::optional<float> playbackRate;
    std::optional<QImage> artwork;
};

// The Now Playing information the app publishes, and a live view of its player for the moments
// in between. The MPRIS service shows both. Main thread only.
class NowPlayingInfoCenter : public QObject {
    Q_OBJECT
public:
    enum class PlaybackState { Stopped, Playing, Paused };
    struct PlayerReading {
        PlaybackState state = PlaybackState::Stopped;
        double position = 0;
    };
    using PlayerReader = std::function<PlayerReading()>;

    static NowPlayingInfoCenter& defaultCenter();
    // Installs `center` as the default one (nullptr restores the built-in one). Not owned.
    static void setDefault(NowPlayingInfoCenter* center);

    [[nodiscard]] const std::optional<NowPlayingInfo>& nowPlayingInfo() const { return info_; }
    void setNowPlayingInfo(std::optional<NowPlayingInfo> info);

    // Reads the player's state and position when asked; without a reader nothing plays.
    void setPlayerReader(PlayerReader reader) { reader_ = std::move(reader); }
    [[nodiscard]] PlayerReading readPlayer() const;
    // The player's state changed between Now Playing updates: the desktop reads it again.
    void announcePlayerState();

signals:
    void nowPlayingInfoChanged();
    void playerStateChanged();

private:
    std::optional<NowPlayingInfo> info_;
    PlayerReader reader_;
};

#pragma once

#include "platform/audio/AudioPlayer.h"
#include "platform/core/BackgroundTasks.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "playback/SongQueue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class AudioOutputDevices;
class FullScreenAd;

struct IndexPath {
    qint64 section = 0;
    qint64 row = 0;
};

// The one audio player of the app and the play queue it moves through: the queue in list and
// shuffled order, the position, the repeat, shuffle and playing flags, the slider timer, Now
// Playing, the remote commands, audio interruptions and the pause for full-screen ads. Every rule
// of playback is written here once, whoever asks: the screens through PlayerEnvironment, the
// desktop's remote commands, the system and the ads. Each change is signalled, so nobody keeps a
// copy. The app's delegate owns it and wires it at launch. Main thread only.
//
// A position (currentIndexPath's row) is a virtual index: the song at position p is entry p mod n
// of the active list, and stepping wraps within n × groupCount positions.
class PlaybackEngine : public QObject, public AudioPlayerDelegate {
    Q_OBJECT
public:
    static constexpr qint64 groupCount = 200;

    // Now Playing's artwork loads through `artworkRunner`.
    explicit PlaybackEngine(BackgroundRunner artworkRunner = userInitiatedRunner(), QObject* parent = nullptr);

    [[nodiscard]] const QString& PlaylistTitle() const { return PlaylistTitle_; }
    // The index, in the active list, of the song the player was last made for; -1 before the first.
    [[nodiscard]] qint64 indexPlay() const { return indexPlay_; }
    [[nodiscard]] const IndexPath& currentIndexPath() const { return currentIndexPath_; }
    [[nodiscard]] const SongQueue& fileList() const { return fileList_; }
    [[nodiscard]] const SongQueue& ShuffleArray() const { return ShuffleArray_; }
    // ShuffleArray while shuffle is on, else fileList.
    [[nodiscard]] const SongQueue& activeList() const;
    // None before the first song and after a song that could not be opened.
    [[nodiscard]] const AudioPlayer* avPlayer() const { return avPlayer_.get(); }
    // The slider timer: it runs while the song sounds.
    [[nodiscard]] std::optional<Scheduler::TaskId> timer() const { return timer_; }
    [[nodiscard]] bool isRepeat() const { return isRepeat_; }
    [[nodiscard]] bool isShuffle() const { return isShuffle_; }
    // The one answer everywhere to whether the held song sounds: it changes together with the
    // player, and each change is signalled and told to the desktop.
    [[nodiscard]] bool isPlaying() const { return isPlaying_; }
    // The song at indexPlay could not be opened, so no player holds it; true until a player is
    // made again.
    [[nodiscard]] bool isSongUnplayable() const { return isSongUnplayable_; }
    [[nodiscard]] bool wasPlayingBeforeInterruption() const { return wasPlayingBeforeInterruption_; }
    [[nodiscard]] bool wasPlayingBeforeAd() const { return wasPlayingBeforeAd_; }

    // A new queue under `title`: the player is stopped and dropped, and the position set to the
    // song at `index` of `songs`, which a shuffled order plays first. Answers that position. The
    // queue shares `songs`: nothing is done per song unless shuffle is on.
    qint64 replaceQueue(const SongQueue& songs, const QString& title, qint64 index);
    void setCurrentRow(qint64 row);
    void setIsRepeat(bool repeat);
    // Shuffle on or off; the song at the position and the song in the player keep their places
    // in the other order, so the song that plays goes on playing.
    void toggleShuffle();
    // The outputs the system offers; without them every player is taken to sound.
    void setOutputDevices(AudioOutputDevices* devices);

    // Starts the song at `position`, going on from where the player stands when it already holds
    // that file.
    void startGettingDownloadSongInformation(qint64 position);
    // Loads the song at `position` into a new player without playing it.
    void GettingInformation(qint64 position);
    // Makes the song at `position` current: started while playback runs, loaded while it waits.
    void selectSong(qint64 position);
    // Makes the song at `position` current and starts it.
    void playSong(qint64 position);
    // The next and the previous song, by selectSong; past the last song without repeat the first
    // is loaded and waits. False for an empty queue.
    bool playNext();
    bool playPrevious();
    // Moves the held player, if any, to `seconds` and publishes where it stands.
    void setCurrentTime(double seconds);
    // Pauses or plays the held player, whichever it does not do.
    void togglePlayPause();
    // Pause or play the held player and publish the new state: the playing flag, the slider
    // timer, Now Playing, the shown times. A player that cannot sound stays paused: false.
    void pauseAndPublish();
    bool playAndPublish();
    void advanceAfterPlaybackEnd();
    void updateSlider();
    void updateNowPlayingInfo();

    // Registers the remote-command handlers and the desktop's reading of the player.
    void setupRemoteCommands();
    // The audio session's interruption notification; may arrive on any thread.
    void handleInterruption(const Notification& notification);
    void interruptionBegan();
    void interruptionEnded(quint64 options);
    // Called by the ads around every full-screen ad: before `ad` covers the app, and after it
    // closed or failed to present. Playback resumes when the last ad covering it has closed, and
    // only when it was paused for them.
    void pauseForFullScreenAd(const FullScreenAd* ad);
    void resumeAfterFullScreenAd(const FullScreenAd* ad);

    void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error) override;

signals:
    // The player's duration, time and state are to be shown again: after every load and start,
    // also one that failed, and every pause or resume.
    void updateDownloadPlaybackTime();
    // The player's time moved: a slider tick, or a seek.
    void updateDownloadTime();
    void isPlayingChanged();
    void isSongUnplayableChanged();
    void isRepeatChanged();
    void isShuffleChanged();
    void playlistTitleChanged();

private:
    struct QueuedSong {
        qint64 index;
        QUrl url;
    };
    [[nodiscard]] std::optional<QueuedSong> songAt(qint64 position) const;
    // Plays the held player when its song can sound: a player whose output device has gone is made
    // anew, at the same place, for the device the system offers now; with no device left it stays
    // paused. True when it plays.
    bool resumePlayer();
    // The flag and the slider timer, which runs exactly while the flag is set.
    void setIsPlaying(bool playing);
    void startSliderTimer();
    void stopSliderTimer();
    // Now Playing and the shown times follow a new player or a new playing state.
    void publish();
    // Past the last song without repeat: the first song is loaded and waits.
    void stopAtTheFirstSong();
    // Makes the player for `url`. When it cannot be made the old player goes too, so that nothing
    // sounds while the engine says nothing plays, the console says why, and the desktop names the
    // song that did not open.
    bool replacePlayer(const QUrl& url);
    void setIsSongUnplayable(bool unplayable);
    // Merges artwork that arrived late, only while the player still holds the file it belongs to.
    void mergeArtwork(const QString& path, const QImage& image);

    QString PlaylistTitle_;
    qint64 indexPlay_ = -1;
    IndexPath currentIndexPath_;
    SongQueue fileList_;
    SongQueue ShuffleArray_;
    std::optional<Scheduler::TaskId> timer_;
    std::unique_ptr<AudioPlayer> avPlayer_;
    QPointer<AudioOutputDevices> outputDevices_;
    bool isRepeat_ = false;
    bool isShuffle_ = false;
    bool isPlaying_ = false;
    bool isSongUnplayable_ = false;
    bool wasPlayingBeforeInterruption_ = false;
    bool wasPlayingBeforeAd_ = false;
    QSet<const FullScreenAd*> fullScreenAdsCovering_;
    BackgroundRunner artworkRunner_;
};

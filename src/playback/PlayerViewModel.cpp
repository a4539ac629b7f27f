/*
 * Drives the full-screen player from the shared PlayerEnvironment. The page index is recomputed
 * from the engine's row when the environment publishes a change: at once for a new queue, and on
 * the next event-loop pass for other changes, by which time the engine has moved. The slider
 * follows the current time except while dragged, and the end of a drag seeks the engine. appear()
 * counts appearances in the environment; every fifth loads an interstitial and schedules showing
 * it, skipped if the loader is gone by then.
 */
#include "playback/PlayerViewModel.h"

#include "ads/InterstitialAdLoader.h"
#include "platform/core/Scheduler.h"
#include "playback/PlayQueue.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlayerEnvironment.h"
#include "playback/PlayerTimeText.h"

#include <QPointer>

PlayerViewModel::PlayerViewModel(QObject* parent)
    : PlayerViewModel(PlayerEnvironment::shared(), parent)
{ }

PlayerViewModel::PlayerViewModel(PlayerEnvironment& player, QObject* parent)
    : QObject(parent)
    , player_(player)
    , ads_(new InterstitialAdLoader(this))
{
    // The position lives in the engine, which announces no move of its own; every published
    // change may come with one. A new queue is published after the position has moved into it,
    // so the pages of the new queue can open at once on the right one.
    connect(&player_, &PlayerEnvironment::queueChanged, this, &PlayerViewModel::refreshCurrentIndex);
    // Each of these signals ends in one deferred refresh, however many arrive in a pass.
    for (auto signal : { &PlayerEnvironment::currentSongChanged, &PlayerEnvironment::isPlayingChanged,
             &PlayerEnvironment::isShuffleChanged })
        connect(&player_, signal, this, &PlayerViewModel::refreshCurrentIndexSoon);
    connect(&player_, &PlayerEnvironment::currentTimeChanged, this, [this] {
        // While the user drags, the slider keeps the user's value and only the texts refresh.
        if (!isDraggingSlider_)
            setSliderValue(player_.currentTime());
        emit timesChanged();
        refreshCurrentIndexSoon();
    });
    connect(&player_, &PlayerEnvironment::durationChanged, this, &PlayerViewModel::timesChanged);
    // The speaker row depends on playing state alone, so it is refreshed at once as well as by the
    // deferred refresh.
    connect(&player_, &PlayerEnvironment::isPlayingChanged, this, &PlayerViewModel::refreshPlayingIndex);
    refreshCurrentIndex();
}

void PlayerViewModel::setSliderValue(double seconds)
{
    if (std::exchange(sliderValue_, seconds) == seconds)
        return;
    emit sliderValueChanged();
    emit timesChanged();
}

double PlayerViewModel::sliderMaximum() const
{
    // At least 1, so the slider keeps a nonzero range while the duration is 0 for lack of a
    // player.
    return std::max(player_.duration(), 1.0);
}

QString PlayerViewModel::elapsedText() const
{
    // During a drag the elapsed text follows the thumb, not the player.
    return playerTimeText(isDraggingSlider_ ? sliderValue_ : player_.currentTime());
}

QString PlayerViewModel::durationText() const
{
    return playerTimeText(player_.duration());
}

int PlayerViewModel::engineIndex() const
{
    const qint64 count = player_.activeCount();
    // An empty list gives 0, and PlayQueue::wrapped is never called with a count of 0.
    if (count == 0)
        return 0;
    return static_cast<int>(PlayQueue::wrapped(player_.engine().currentIndexPath().row, count));
}

void PlayerViewModel::refreshCurrentIndex()
{
    const int index = engineIndex();
    if (std::exchange(currentIndex_, index) != index)
        emit currentIndexChanged();
    refreshPlayingIndex();
}

void PlayerViewModel::refreshPlayingIndex()
{
    // -1 hides the speaker on every row while nothing plays.
    const int index = player_.isPlaying() ? currentIndex_ : -1;
    if (std::exchange(playingIndex_, index) != index)
        emit playingIndexChanged();
}

// The change may come before the engine has moved, within the same operation: the index is read
// once the operation is over, as the next redraw would.
void PlayerViewModel::refreshCurrentIndexSoon()
{
    // A refresh already queued covers this call, so a burst of signals yields one read of the
    // engine.
    if (std::exchange(refreshPending_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPending_ = false;
            refreshCurrentIndex();
        },
        Qt::QueuedConnection);
}

void PlayerViewModel::appear()
{
    // The count lives in the shared environment, so it survives closing the screen: the fifth
    // appearance reaches 5, resets it to 0 and loads an ad.
    player_.setAdDisplayCount(player_.adDisplayCount() + 1);
    player_.syncWithPlayer();
    // syncWithPlayer has just moved the engine, so the index is read directly instead of waiting
    // for the deferred refresh.
    refreshCurrentIndex();
    setSliderValue(player_.currentTime());
    if (player_.adDisplayCount() != appearancesPerInterstitial)
        return;
    player_.setAdDisplayCount(0);
    ads_->loadInterstitial();
    // The QPointer turns null if the screen and its loader are destroyed within the delay, and
    // nothing is shown.
    Scheduler::shared().schedule(interstitialShowDelay, [ads = QPointer(ads_)] {
        if (ads)
            ads->showInterstitialIfReady();
    });
}

void PlayerViewModel::selectPage(int page)
{
    const qint64 count = player_.activeCount();
    // Paging to the current song, or to page 0 of an empty list, starts no playback.
    if ((count >= 1 && page == engineIndex()) || (count == 0 && page == 0))
        return;
    player_.playSong(page);
    refreshCurrentIndex();
}

void PlayerViewModel::sliderEditingChanged(bool editing)
{
    if (std::exchange(isDraggingSlider_, editing) != editing) {
        emit isDraggingSliderChanged();
        emit timesChanged();
    }
    if (editing)
        return;
    // Only the release seeks, with the slider's last value; the start of a drag only freezes the
    // slider.
    player_.engine().setCurrentTime(sliderValue_);
}

void PlayerViewModel::toggleRepeat()
{
    PlaybackEngine& engine = player_.engine();
    engine.setIsRepeat(!engine.isRepeat());
}

void PlayerViewModel::addToPlaylist()
{
    const auto& song = player_.currentSong();
    // An empty song list when there is no current song; emplace replaces any earlier target.
    playlistTarget_.emplace(song ? QList<songInfoModel> { *song } : QList<songInfoModel> {});
    emit playlistTargetChanged();
}

QVariant PlayerViewModel::playlistTargetValue() const
{
    return playlistTarget_ ? QVariant::fromValue(*playlistTarget_) : QVariant();
}

void PlayerViewModel::clearPlaylistTarget()
{
    // Clearing an absent target emits nothing.
    if (!playlistTarget_)
        return;
    playlistTarget_.reset();
    emit playlistTargetChanged();
}

/*
 * Fake players keep flags and counters for the tests to read. FakeAudioPlayers installs a factory
 * that makes them while it lives and remembers each one it made.
 */
#include "support/FakeAudioPlayer.h"

FakeAudioPlayer::FakeAudioPlayer(QUrl url, double duration)
    : AudioPlayer(std::move(url))
    , duration_(duration)
{ }

bool FakeAudioPlayer::prepareToPlay()
{
    prepared = true;
    return true;
}

bool FakeAudioPlayer::play()
{
    playing_ = true;
    ++playCount;
    return true;
}

void FakeAudioPlayer::pause()
{
    playing_ = false;
}

void FakeAudioPlayer::stop()
{
    playing_ = false;
    ++stopCount;
}

void FakeAudioPlayer::finish()
{
    playing_ = false;
    // The time is reset before the delegate is told, so the delegate already sees the player
    // stopped at 0.
    time_ = 0;
    if (AudioPlayerDelegate* target = delegate())
        target->audioPlayerDidFinishPlaying(this, true);
}

void FakeAudioPlayer::failDecoding()
{
    // Unlike finish, this leaves the time where it was.
    playing_ = false;
    if (AudioPlayerDelegate* target = delegate())
        target->audioPlayerDecodeErrorDidOccur(this, QStringLiteral("damaged data"));
}

FakeAudioPlayers::FakeAudioPlayers(double duration)
{
    AudioPlayer::setFactory([this, duration](const QUrl& url, QString* error) -> std::unique_ptr<AudioPlayer> {
        // A path listed in `unreadable` yields no player, plus the error text when the caller
        // asked for it.
        if (unreadable.contains(url.toLocalFile())) {
            if (error)
                *error = QStringLiteral("unreadable");
            return nullptr;
        }
        auto player = std::make_unique<FakeAudioPlayer>(url, duration);
        // The device is copied when the player is made, so changing `device` later leaves existing
        // players alone.
        player->device = device;
        made.append(player.get());
        return player;
    });
}

FakeAudioPlayers::~FakeAudioPlayers()
{
    AudioPlayer::setFactory({});
}

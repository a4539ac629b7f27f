#pragma once

#include "platform/audio/AudioPlayer.h"

#include <QList>
#include <QPointer>
#include <QSet>

// A player that plays nothing: tests move its time, end its song and look at what was asked of it.
class FakeAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    FakeAudioPlayer(QUrl url, double duration);

    bool prepareToPlay() override;
    bool play() override;
    void pause() override;
    void stop() override;
    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] double duration() const override { return duration_; }
    [[nodiscard]] double currentTime() const override { return time_; }
    void setCurrentTime(double seconds) override { time_ = clampedTime(seconds); }
    [[nodiscard]] QByteArray outputDevice() const override { return device; }

    // Ends the song as the real player does: stopped, back at 0, then the delegate is told.
    void finish();
    void failDecoding();

    QByteArray device;
    bool prepared = false;
    int playCount = 0;
    int stopCount = 0;

private:
    double duration_;
    double time_ = 0;
    bool playing_ = false;
};

// Makes AudioPlayer::make() build fake players while it lives. Files listed in `unreadable`
// are refused.
class FakeAudioPlayers {
public:
    explicit FakeAudioPlayers(double duration = 180);
    ~FakeAudioPlayers();

    // The newest player made, or none when it has been destroyed.
    [[nodiscard]] FakeAudioPlayer* last() const { return made.isEmpty() ? nullptr : made.last().data(); }

    QSet<QString> unreadable;
    // The output device of the players made from now on.
    QByteArray device;
    QList<QPointer<FakeAudioPlayer>> made;
};

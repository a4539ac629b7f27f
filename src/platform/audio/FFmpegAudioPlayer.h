#pragma once

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/PlaybackPosition.h"

#include <QThread>

#include <optional>

class AudioDecoder;
class AudioRenderer;

// The real player: the file is opened and checked with FFmpeg on the caller's thread, then
// decoded on an audio thread of its own into the output device, or into the null output.
class FFmpegAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    static std::unique_ptr<AudioPlayer> open(const QUrl& url, QString* error);
    ~FFmpegAudioPlayer() override;

    bool prepareToPlay() override { return true; }
    bool play() override;
    void pause() override;
    void stop() override;
    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] double duration() const override { return duration_; }
    [[nodiscard]] double currentTime() const override;
    void setCurrentTime(double seconds) override;
    [[nodiscard]] QByteArray outputDevice() const override { return outputDevice_; }

private:
    FFmpegAudioPlayer(QUrl url, std::unique_ptr<AudioDecoder> decoder);
    void moveTo(double seconds);
    void songEnded(quint64 generation, const std::optional<QString>& error);

    double duration_ = 0;
    QByteArray outputDevice_;
    bool playing_ = false;
    // Raised by every move; the audio thread's position counts only once it carries the same.
    quint64 generation_ = 0;
    double requestedTime_ = 0;
    PlaybackPosition position_;
    QThread audioThread_;
    AudioRenderer* renderer_ = nullptr;
};

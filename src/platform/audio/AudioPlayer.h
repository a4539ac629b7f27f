#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class AudioPlayer;

// Told when a player's song has ended. Calls arrive on the main thread, once per ending, and
// never from a player that has been destroyed. The player may be destroyed inside the call.
class AudioPlayerDelegate {
public:
    virtual void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) = 0;
    virtual void audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error) = 0;

protected:
    ~AudioPlayerDelegate() = default;
};

// One audio player for one file, used on the main thread. Times are in seconds.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<AudioPlayer>(const QUrl& url, QString* error)>;

    // Opens `url` at once; none, with the reason in `error`, when the file cannot be read or
    // holds no decodable audio.
    static std::unique_ptr<AudioPlayer> make(const QUrl& url, QString* error = nullptr);
    // Replaces how make() builds players (tests); an empty factory restores the real one.
    static void setFactory(Factory factory);

    [[nodiscard]] QUrl url() const { return url_; }
    void setDelegate(AudioPlayerDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] AudioPlayerDelegate* delegate() const { return delegate_; }

    virtual bool prepareToPlay() = 0;
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Pauses and keeps the position.
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual double duration() const = 0;
    [[nodiscard]] virtual double currentTime() const = 0;
    // Moves to `seconds`, kept within 0 ... duration.
    virtual void setCurrentTime(double seconds) = 0;
    // The id of the output device it plays to; empty for the null output.
    [[nodiscard]] virtual QByteArray outputDevice() const = 0;
    // The playback speed; this player never changes it.
    [[nodiscard]] float rate() const { return 1.0F; }

protected:
    explicit AudioPlayer(QUrl url)
        : url_(std::move(url))
    { }

    // Clamps a requested position to the song.
    [[nodiscard]] double clampedTime(double seconds) const;

private:
    QUrl url_;
    AudioPlayerDelegate* delegate_ = nullptr;
};

#include "platform/audio/FFmpegAudioPlayer.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioRenderer.h"

#include <QCoreApplication>
#include <QPointer>

std::unique_ptr<AudioPlayer> FFmpegAudioPlayer::open(const QUrl& url, QString* error)
{
    if (!url.isLocalFile()) {
        if (error)
            *error = QStringLiteral("Not a local file: %1").arg(url.toString());
        return nullptr;
    }
    auto decoder = AudioDecoder::open(url.toLocalFile(), error);
    if (!decoder)
        return nullptr;
    return std::unique_ptr<AudioPlayer>(new FFmpegAudioPlayer(url, std::move(decoder)));
}

FFmpegAudioPlayer::FFmpegAudioPlayer(QUrl url, std::unique_ptr<AudioDecoder> decoder)
    : AudioPlayer(std::move(url))
    , duration_(decoder->duration())
{
    // Ends travel to the main thread through the application object, so that the player may be
    // destroyed by its own delegate call, and not at all once it is gone.
    QPointer<FFmpegAudioPlayer> self(this);
    auto onEnd = [self](quint64 generation, std::optional<QString> error) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, error] {
                if (self)
                    self->songEnded(generation, error);
            },
            Qt::QueuedConnection);
    };
    const QAudioDevice device = AudioOutput::chooseDevice();
    outputDevice_ = device.id();
    renderer_ = new AudioRenderer(std::move(decoder), device, position_, std::move(onEnd));
    renderer_->moveToThread(&audioThread_);
    audioThread_.setObjectName(QStringLiteral("Audio"));
    audioThread_.start(QThread::HighPriority);
    QMetaObject::invokeMethod(renderer_, &AudioRenderer::setUp, Qt::QueuedConnection);
}

FFmpegAudioPlayer::~FFmpegAudioPlayer()
{
    // The output belongs to the audio thread and is closed there.
    QMetaObject::invokeMethod(
        renderer_, [renderer = renderer_] { delete renderer; }, Qt::BlockingQueuedConnection);
    audioThread_.quit();
    audioThread_.wait();
}

bool FFmpegAudioPlayer::play()
{
    if (!playing_) {
        playing_ = true;
        QMetaObject::invokeMethod(renderer_, &AudioRenderer::play, Qt::QueuedConnection);
    }
    return true;
}

void FFmpegAudioPlayer::pause()
{
    if (!playing_)
        return;
    playing_ = false;
    QMetaObject::invokeMethod(renderer_, &AudioRenderer::pause, Qt::QueuedConnection);
}

void FFmpegAudioPlayer::stop()
{
    pause();
}

double FFmpegAudioPlayer::currentTime() const
{
    const PlaybackPosition::Snapshot snapshot = position_.load();
    if (snapshot.generation != generation_)
        return requestedTime_;
    return clampedTime(snapshot.now(PlaybackPosition::Clock::now()));
}

void FFmpegAudioPlayer::setCurrentTime(double seconds)
{
    moveTo(clampedTime(seconds));
}

void FFmpegAudioPlayer::moveTo(double seconds)
{
    ++generation_;
    requestedTime_ = seconds;
    QMetaObject::invokeMethod(
        renderer_, [renderer = renderer_, generation = generation_, seconds] { renderer->seek(generation, seconds); },
        Qt::QueuedConnection);
}

void FFmpegAudioPlayer::songEnded(quint64 generation, const std::optional<QString>& error)
{
    // An end from before the last move or pause belongs to playback that no longer exists.
    if (generation != generation_ || !playing_)
        return;
    playing_ = false;
    QMetaObject::invokeMethod(renderer_, &AudioRenderer::pause, Qt::QueuedConnection);
    moveTo(0);
    AudioPlayerDelegate* target = delegate();
    if (!target)
        return;
    // The delegate may destroy this player: nothing of it is touched afterwards.
    if (error)
        target->audioPlayerDecodeErrorDidOccur(this, *error);
    else
        target->audioPlayerDidFinishPlaying(this, true);
}

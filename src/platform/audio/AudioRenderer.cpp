/*
 * Plays the audio of one decoder through an AudioOutput driven by a single-shot timer. feed()
 * writes decoded bytes while the output has room, pads with silence once the source is done, and
 * ends the song when everything written has played. Each change is published to PlaybackPosition
 * as a snapshot tagged with the seek generation, which endSong also passes to the end handler with
 * the decoder's error. setUp() must run before play(), because it creates output_ and sets
 * format_.
 */
#include "platform/audio/AudioRenderer.h"

#include "platform/audio/AudioDurations.h"
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

namespace {
// A second of audio queued ahead, topped up four times a second: few wake-ups, no gaps.
constexpr auto bufferDuration = std::chrono::milliseconds(1000);
constexpr auto feedInterval = std::chrono::milliseconds(250);
} // namespace

AudioRenderer::AudioRenderer(
    std::unique_ptr<AudioDecoder> decoder, QAudioDevice device, PlaybackPosition& position, EndHandler onEnd)
    : decoder_(std::move(decoder))
    , device_(std::move(device))
    , position_(position)
    , onEnd_(std::move(onEnd))
    , feedTimer_(this)
{
    feedTimer_.setSingleShot(true);
    feedTimer_.setTimerType(Qt::PreciseTimer);
    connect(&feedTimer_, &QTimer::timeout, this, &AudioRenderer::feed);
}

AudioRenderer::~AudioRenderer() = default;

void AudioRenderer::setUp()
{
    format_ = AudioOutput::formatFor(device_, decoder_->sourceSampleRate(), decoder_->sourceChannelCount());
    decoder_->setOutputFormat(format_.sampleRate(), format_.channelCount());
    output_ = AudioOutput::make(device_);
    // One second of zero bytes (192,000 at 48,000 Hz stereo), which also sets the stream's buffer
    // size.
    silence_.assign(bytesForDuration(format_, bufferDuration), 0);
    publish();
}

void AudioRenderer::play()
{
    playing_ = true;
    // Playing a finished song reports its end again instead of restarting it.
    if (ended_) {
        endSong();
        return;
    }
    if (streamStarted_)
        output_->resume();
    feed();
}

void AudioRenderer::pause()
{
    playing_ = false;
    feedTimer_.stop();
    if (streamStarted_)
        output_->suspend();
    publish();
}

void AudioRenderer::seek(quint64 generation, double seconds)
{
    generation_ = generation;
    segmentStart_ = seconds;
    written_ = 0;
    ended_ = false;
    // The next stream starts empty; until then the old one stays silent.
    if (streamStarted_)
        output_->suspend();
    streamStarted_ = false;
    // A decoder that cannot seek leaves nothing to write, so the next feed ends the song and
    // reports the decoder's error.
    sourceDone_ = !decoder_->seek(seconds);
    publish();
    if (playing_)
        feed();
}

void AudioRenderer::ensureStream()
{
    // The stream is restarted lazily, on the first feed after setUp or a seek.
    if (streamStarted_)
        return;
    const auto bufferBytes = static_cast<qsizetype>(silence_.size());
    if (!output_->restart(format_, bufferBytes)) {
        // A device that refuses the stream still leaves the song a clock to play by.
        output_ = std::make_unique<NullAudioOutput>();
        output_->restart(format_, bufferBytes);
    }
    streamStarted_ = true;
}

void AudioRenderer::feed()
{
    if (!playing_ || ended_)
        return;
    ensureStream();
    qsizetype free = output_->bytesFree();
    while (free > 0 && !sourceDone_) {
        const auto data = decoder_->pending();
        if (data.empty()) {
            sourceDone_ = true;
            break;
        }
        // Never writes more than the output's free room; a write that takes nothing ends this
        // round.
        const qsizetype accepted = output_->write(data.data(), std::min(static_cast<qsizetype>(data.size()), free));
        if (accepted <= 0)
            break;
        decoder_->consume(accepted);
        written_ += accepted;
        free -= accepted;
    }
    if (sourceDone_)
        fillWithSilence(free);
    publish();

    // Seconds written but not yet played. Once the source is done, the timer waits that long:
    // 0.3204 s gives 321 ms, and never less than 1 ms.
    const double remaining = secondsFor(written_) - std::chrono::duration<double>(output_->played()).count();
    if (sourceDone_ && remaining <= 0) {
        endSong();
        return;
    }
    if (sourceDone_)
        feedTimer_.start(std::max(1, static_cast<int>(std::ceil(remaining * 1000))));
    else
        feedTimer_.start(feedInterval);
}

// Silence after the last sample lets a device that waits for a full buffer start playing it.
void AudioRenderer::fillWithSilence(qsizetype bytes)
{
    bytes = std::min(bytes, static_cast<qsizetype>(silence_.size()));
    bytes -= bytes % std::max(format_.bytesPerFrame(), 1);
    if (bytes > 0)
        output_->write(silence_.data(), bytes);
}

void AudioRenderer::endSong()
{
    ended_ = true;
    feedTimer_.stop();
    if (streamStarted_)
        output_->suspend();
    publish();
    std::optional<QString> error;
    if (decoder_->status() == AudioDecoder::Status::Failed)
        error = decoder_->errorText();
    onEnd_(generation_, error);
}

void AudioRenderer::publish()
{
    const double audio = secondsFor(written_);
    // Played time is capped at what was written, since the padding silence also plays.
    const double played
        = streamStarted_ ? std::min(std::chrono::duration<double>(output_->played()).count(), audio) : 0;
    PlaybackPosition::Snapshot snapshot;
    snapshot.generation = generation_;
    // After the end, the position sits at the last written sample.
    snapshot.seconds = segmentStart_ + (ended_ ? audio : played);
    snapshot.limit = segmentStart_ + audio;
    snapshot.running = playing_ && streamStarted_ && !ended_;
    snapshot.at = PlaybackPosition::Clock::now();
    position_.store(snapshot);
}

double AudioRenderer::secondsFor(qint64 bytes) const
{
    const int bytesPerFrame = std::max(format_.bytesPerFrame(), 1);
    // Only whole frames count: 176,402 bytes at 44,100 Hz stereo 16-bit is 44,100 frames, or 1.0
    // s. The maxima keep an invalid format from dividing by zero.
    return static_cast<double>(bytes / bytesPerFrame) / std::max(format_.sampleRate(), 1);
}

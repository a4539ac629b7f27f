#pragma once

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/PlaybackPosition.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Feeds one decoder's audio to an output on the audio thread, keeps the shared position up to
// date and reports the end of the song. Every member runs on the audio thread.
class AudioRenderer : public QObject {
    Q_OBJECT
public:
    // Called on the audio thread when the song has played out: no error for its end, else why
    // decoding stopped.
    using EndHandler = std::function<void(quint64 generation, std::optional<QString> error)>;

    AudioRenderer(
        std::unique_ptr<AudioDecoder> decoder, QAudioDevice device, PlaybackPosition& position, EndHandler onEnd);
    ~AudioRenderer() override;

    // Makes the output; runs first.
    void setUp();
    void play();
    void pause();
    // Continues from `seconds`; the position carries `generation` from now on.
    void seek(quint64 generation, double seconds);

private:
    void ensureStream();
    void feed();
    void fillWithSilence(qsizetype bytes);
    void endSong();
    void publish();
    [[nodiscard]] double secondsFor(qint64 bytes) const;

    std::unique_ptr<AudioDecoder> decoder_;
    QAudioDevice device_;
    PlaybackPosition& position_;
    EndHandler onEnd_;
    std::unique_ptr<AudioOutput> output_;
    QAudioFormat format_;
    QTimer feedTimer_;
    std::vector<char> silence_;
    quint64 generation_ = 0;
    double segmentStart_ = 0;
    qint64 written_ = 0;
    bool streamStarted_ = false;
    bool playing_ = false;
    bool sourceDone_ = false;
    bool ended_ = false;
};

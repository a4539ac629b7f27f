/*
 * Writes a song as M4A into a staging file that is moved onto the destination only after the whole
 * write succeeds. writeM4A takes the input's best audio stream. AAC and ALAC packets are copied as
 * they are; any other codec passes through Transcoder, which decodes, resamples into a sample
 * queue and encodes AAC a frame at a time. A JPEG or PNG cover and the title, artist and album
 * tags are carried over. Read and decode failures come back as SourceUnreadable, and output
 * failures as the output file's own error where it has one.
 */
#include "platform/audio/M4AExport.h"

#include "platform/audio/MediaInput.h"
#include "platform/audio/MediaOutput.h"
#include "platform/core/StagedFile.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

#include <cerrno>
#include <memory>

namespace {
// Applies only to transcoded audio; AAC and ALAC streams keep the bit rate they were encoded with.
constexpr int64_t exportBitRate = 256000;

struct FifoCloser {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

// Sources in these codecs are stored packet for packet, with no decoding and no loss.
bool isCopied(AVCodecID codec)
{
    return codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_ALAC;
}

// The tags an M4A file carries over, from the container first, else from the audio stream.
void copyTags(const AVFormatContext* input, const AVStream* audio, AVFormatContext* output)
{
    for (const char* key : { "title", "artist", "album" }) {
        const AVDictionaryEntry* entry = av_dict_get(input->metadata, key, nullptr, 0);
        if (!entry)
            entry = av_dict_get(audio->metadata, key, nullptr, 0);
        // A key found in neither place is left out of the output rather than written empty.
        if (entry)
            av_dict_set(&output->metadata, key, entry->value, 0);
    }
}

const AVStream* coverStream(const AVFormatContext* input)
{
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecID codec = stream->codecpar->codec_id;
        // Only a non-empty JPEG or PNG attached picture qualifies; the first such stream in index
        // order is taken, and any others are dropped.
        if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && stream->attached_pic.size > 0
            && (codec == AV_CODEC_ID_MJPEG || codec == AV_CODEC_ID_PNG))
            return stream;
    }
    return nullptr;
}

// Decodes the source's audio and encodes it as AAC, a full encoder frame at a time.
class Transcoder {
public:
    Transcoder(MediaOutput& output, const AVStream* source)
        : output_(output)
        , source_(source)
    { }

    // Opens the codecs and adds the output stream; false when the audio cannot be decoded.
    bool open()
    {
        const AVCodec* decoderCodec = avcodec_find_decoder(source_->codecpar->codec_id);
        const AVCodec* encoderCodec = avcodec_find_encoder_by_name("aac");
        if (!decoderCodec || !encoderCodec)
            return false;
        decoder_.reset(avcodec_alloc_context3(decoderCodec));
        if (avcodec_parameters_to_context(decoder_.get(), source_->codecpar) < 0
            || avcodec_open2(decoder_.get(), decoderCodec, nullptr) < 0)
            return false;
        // A decoder that reports only a channel count gets the default layout for that count, so
        // the layout comparison and the resampler below work with a known channel order.
        if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&decoder_->ch_layout, decoder_->ch_layout.nb_channels);

        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // The source's rate and layout are kept where the encoder lists them; otherwise a listed
        // rate is picked and the layout falls back to stereo.
        const AudioEncoding encoding { .codec = encoderCodec,
            .sampleFormat = AV_SAMPLE_FMT_FLTP,
            .sampleRate = supportedRate(encoderCodec, decoder_->sample_rate),
            .layout = supportsLayout(encoderCodec, decoder_->ch_layout) ? &decoder_->ch_layout : &stereo,
            .bitRate = exportBitRate };
        if (output_.addEncodedAudio(encoding) < 0)
            return false;
        encoder_ = output_.encoder();

        SwrContext* resampler = nullptr;
        if (swr_alloc_set_opts2(&resampler, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate,
                &decoder_->ch_layout, decoder_->sample_fmt, decoder_->sample_rate, 0, nullptr)
            < 0)
            return false;
        resampler_.reset(resampler);
        fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, encoder_->frame_size));
        return swr_init(resampler_.get()) >= 0 && fifo_;
    }

    // A packet of the source's audio stream; none at its end.
    bool decode(const AVPacket* packet)
    {
        // A null packet starts draining: the decoder then hands out its remaining frames, and the
        // loop ends on AVERROR_EOF instead of EAGAIN.
        const int sent = avcodec_send_packet(decoder_.get(), packet);
        // A damaged packet is passed over, as players pass over it.
        if (sent < 0 && sent != AVERROR_INVALIDDATA)
            return false;
        for (;;) {
            const int received = avcodec_receive_frame(decoder_.get(), decoded_.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                break;
            if (received == AVERROR_INVALIDDATA)
                continue;
            if (received < 0 || !resample(decoded_.get()))
                return false;
        }
        // At the end each stage is emptied in order: the decoder above, then the resampler's
        // buffered samples, then the queue down to its last partial frame, then the encoder
        // through finish. Each stage holds samples the next has not yet seen.
        if (!packet && !resample(nullptr))
            return false;
        return encodeFrames(packet ? encoder_->frame_size : 1) && (packet || finish());
    }

private:
    static int supportedRate(const AVCodec* codec, int wanted)
    {
        // Starts from the first listed rate. An exact match returns at once, and every listed rate
        // at or above the wanted one replaces the choice, so the last such rate in list order
        // wins. With the list {48000, 44100, 32000} and 40000 wanted, the result is 44100; with
        // 96000 wanted it stays 48000. A codec with no list gets the wanted rate.
        int chosen = codec->supported_samplerates ? codec->supported_samplerates[0] : wanted;
        for (const int* rate = codec->supported_samplerates; rate && *rate; ++rate) {
            if (*rate == wanted)
                return wanted;
            if (*rate >= wanted)
                chosen = *rate;
        }
        return chosen;
    }

    static bool supportsLayout(const AVCodec* codec, const AVChannelLayout& layout)
    {
        // The list ends at an entry with zero channels. A codec with no list matches no layout, so
        // open() falls back to stereo.
        for (const AVChannelLayout* known = codec->ch_layouts; known && known->nb_channels; ++known) {
            if (av_channel_layout_compare(known, &layout) == 0)
                return true;
        }
        return false;
    }

    // Converts a decoded frame (or, with none, what the resampler still holds) into the queue.
    bool resample(const AVFrame* frame)
    {
        const int inSamples = frame ? frame->nb_samples : 0;
        // Asks how many output samples this input can give, counting what the resampler still
        // holds. With no frame this is just the held remainder, and 0 means nothing is left to
        // flush.
        const int room = swr_get_out_samples(resampler_.get(), inSamples);
        if (room < 0)
            return false;
        if (room == 0)
            return true;
        const Frame converted = output_.encoderFrame(room);
        if (!converted)
            return false;
        const int got = swr_convert(resampler_.get(), converted->data, room,
            frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
        // swr_convert may give fewer than `room` samples; only `got` samples go into the queue,
        // and a short queue write counts as failure.
        return got >= 0 && av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted->data), got) == got;
    }

    // Encodes every full frame in the queue; with `minimum` 1, the last partial one too.
    bool encodeFrames(int minimum)
    {
        // With `minimum` at the frame size, only whole frames leave the queue and the rest waits
        // for the next packet; with 1, the loop empties it. For a frame size of 1024 and 2500
        // samples queued, two frames of 1024 go now and 452 samples wait; at the end those 452 go
        // as one short frame.
        while (av_audio_fifo_size(fifo_.get()) >= minimum && av_audio_fifo_size(fifo_.get()) > 0) {
            const int count = std::min(av_audio_fifo_size(fifo_.get()), encoder_->frame_size);
            const Frame frame = output_.encoderFrame(count);
            if (!frame || av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->data), count) != count)
                return false;
            // Timestamps count the samples already sent, so successive frames follow each other
            // without gaps.
            frame->pts = samplesSent_;
            samplesSent_ += count;
            if (output_.encode(frame.get()) < 0)
                return false;
        }
        return true;
    }

    bool finish() { return output_.encode(nullptr) >= 0; }

    MediaOutput& output_;
    const AVStream* source_;
    CodecContext decoder_;
    AVCodecContext* encoder_ = nullptr;
    Resampler resampler_;
    std::unique_ptr<AVAudioFifo, FifoCloser> fifo_;
    Frame decoded_ { av_frame_alloc() };
    int64_t samplesSent_ = 0;
};

// A write that failed once the output was made: the file's own error tells a full disk from the rest.
StagedWrite failureOf(const MediaOutput& output)
{
    const AVIOContext* file = output.context()->pb;
    const int error = file ? file->error : 0;
    // AVUNERROR turns FFmpeg's negative code back into an errno value for stagedWriteFailure. With
    // no file, or no error recorded on it, the answer is the general Failed.
    return error < 0 ? stagedWriteFailure(AVUNERROR(error)) : StagedWrite::Failed;
}

StagedWrite writeM4A(MediaInput& source, const QString& path)
{
    // Stream info found after passing the read limit counts as unreadable as well.
    if (source.findStreamInfo() < 0 || source.exceededReadLimit())
        return StagedWrite::SourceUnreadable;
    AVFormatContext* input = source.context();
    const int audioIndex = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioIndex < 0)
        return StagedWrite::SourceUnreadable;
    const AVStream* audio = input->streams[audioIndex];
    MediaOutput output;
    if (output.create(path, "ipod") < 0)
        return StagedWrite::Failed;

    std::unique_ptr<Transcoder> transcoder;
    AVStream* copied = nullptr;
    if (isCopied(audio->codecpar->codec_id)) {
        copied = avformat_new_stream(output.context(), nullptr);
        if (!copied || avcodec_parameters_copy(copied->codecpar, audio->codecpar) < 0)
            return StagedWrite::Failed;
        // The source's codec tag is cleared so the muxer chooses its own tag for this container
        // instead of keeping the source's.
        copied->codecpar->codec_tag = 0;
        copied->time_base = audio->time_base;
    } else {
        transcoder = std::make_unique<Transcoder>(output, audio);
        if (!transcoder->open())
            return StagedWrite::SourceUnreadable;
    }

    const AVStream* cover = coverStream(input);
    AVStream* coverOut = nullptr;
    if (cover) {
        coverOut = avformat_new_stream(output.context(), nullptr);
        if (!coverOut || avcodec_parameters_copy(coverOut->codecpar, cover->codecpar) < 0)
            return StagedWrite::Failed;
        coverOut->codecpar->codec_tag = 0;
        coverOut->disposition = AV_DISPOSITION_ATTACHED_PIC;
    }
    copyTags(input, audio, output.context());

    AVDictionary* options = nullptr;
    // The index goes before the audio, so that a reader can start before it has the whole file.
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = output.begin(&options);
    av_dict_free(&options);
    if (header < 0)
        return failureOf(output);

    // One packet is reused for every read and unreferenced after each, so only one packet's data
    // is held at a time.
    Packet packet(av_packet_alloc());
    if (cover) {
        // The cover goes out once, from the picture stored with its stream, before any audio.
        if (av_packet_ref(packet.get(), &cover->attached_pic) < 0
            || output.write(packet.get(), cover->time_base, coverOut) < 0)
            return failureOf(output);
    }
    for (;;) {
        const int read = av_read_frame(input, packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return StagedWrite::SourceUnreadable;
        bool written = true;
        // Packets of every other stream, the cover's included, are read and dropped.
        if (packet->stream_index == audioIndex)
            written
                = copied ? output.write(packet.get(), audio->time_base, copied) >= 0 : transcoder->decode(packet.get());
        av_packet_unref(packet.get());
        if (!written)
            return failureOf(output);
    }
    if (transcoder && !transcoder->decode(nullptr))
        return failureOf(output);
    return output.finish() < 0 ? failureOf(output) : StagedWrite::Written;
}
} // namespace

StagedWrite exportM4A(const QString& source, const QString& destination)
{
    MediaInput input(source);
    if (!input.context())
        return StagedWrite::SourceUnreadable;
    const auto staging = createStagingFile(destination);
    if (!staging)
        return stagedWriteFailure(errno);
    const StagedWrite written = writeM4A(input, *staging);
    // Any failure here discards the staging file, so a failed write never reaches the destination.
    if (written != StagedWrite::Written) {
        discardStagingFile(*staging);
        return written;
    }
    return moveIntoPlace(*staging, destination, true);
}

#include "generator/AudioFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {
struct OutputCloser {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerCloser {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

QString ffmpegError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLatin1(text));
}

AVSampleFormat preferredSampleFormat(const AVCodec* codec)
{
    return codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

int supportedSampleRate(const AVCodec* codec, int wanted)
{
    if (!codec->supported_samplerates)
        return wanted;
    for (const int* rate = codec->supported_samplerates; *rate; ++rate) {
        if (*rate == wanted)
            return wanted;
    }
    return codec->supported_samplerates[0];
}

// Writes what the encoder has ready, rescaled to the stream's time base.
int drainEncoder(AVCodecContext* encoder, AVFormatContext* output, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        const int received = avcodec_receive_packet(encoder, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return 0;
        if (received < 0)
            return received;
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (const int written = av_interleaved_write_frame(output, packet); written < 0)
            return written;
    }
}

// Options that make the muxers that can carry tags and pictures only on request carry them.
AVDictionary* muxerOptions()
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "write_id3v2", "1", 0);
    return options;
}
} // namespace

QString writeAudioFixture(const QString& path, const AudioFixture& fixture)
{
    QFile::remove(path);
    const QByteArray fileName = QFile::encodeName(path);
    AVFormatContext* rawOutput = nullptr;
    if (const int made = avformat_alloc_output_context2(&rawOutput, nullptr, nullptr, fileName.constData()); made < 0)
        return ffmpegError("no container for this name", made);
    std::unique_ptr<AVFormatContext, OutputCloser> output(rawOutput);

    const AVCodec* codec = avcodec_find_encoder(output->oformat->audio_codec);
    if (!codec)
        return QStringLiteral("no encoder for %1").arg(QString::fromLatin1(output->oformat->name));
    std::unique_ptr<AVCodecContext, CodecCloser> encoder(avcodec_alloc_context3(codec));
    encoder->sample_fmt = preferredSampleFormat(codec);
    encoder->sample_rate = supportedSampleRate(codec, fixture.sampleRate);
    av_channel_layout_default(&encoder->ch_layout, fixture.channels);
    encoder->time_base = AVRational { 1, encoder->sample_rate };
    if (avcodec_descriptor_get(codec->id)->props & AV_CODEC_PROP_LOSSY)
        encoder->bit_rate = 128000;
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int opened = avcodec_open2(encoder.get(), codec, nullptr); opened < 0)
        return ffmpegError("cannot open the encoder", opened);

    AVStream* audio = avformat_new_stream(output.get(), nullptr);
    avcodec_parameters_from_context(audio->codecpar, encoder.get());
    audio->time_base = encoder->time_base;

    std::vector<AVStream*> pictureStreams;
    for (const AttachedPicture& picture : fixture.pictures) {
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        stream->disposition = AV_DISPOSITION_ATTACHED_PIC;
        stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        stream->codecpar->codec_id
            = picture.format == AttachedPicture::Format::Jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_PNG;
        const QImage image = QImage::fromData(picture.data);
        stream->codecpar->width = image.isNull() ? 1 : image.width();
        stream->codecpar->height = image.isNull() ? 1 : image.height();
        pictureStreams.push_back(stream);
    }

    for (const auto& [key, value] : fixture.tags)
        av_dict_set(&output->metadata, key.toUtf8().constData(), value.toUtf8().constData(), AV_DICT_MULTIKEY);

    if (const int opened = avio_open(&output->pb, fileName.constData(), AVIO_FLAG_WRITE); opened < 0)
        return ffmpegError("cannot create the file", opened);
    AVDictionary* options = muxerOptions();
    const int header = avformat_write_header(output.get(), &options);
    av_dict_free(&options);
    if (header < 0)
        return ffmpegError("cannot write the header", header);

    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    for (std::size_t i = 0; i < pictureStreams.size(); ++i) {
        const QByteArray& data = fixture.pictures[static_cast<qsizetype>(i)].data;
        av_new_packet(packet.get(), static_cast<int>(data.size()));
        std::copy(data.cbegin(), data.cend(), packet->data);
        packet->stream_index = pictureStreams[i]->index;
        packet->flags |= AV_PKT_FLAG_KEY;
        if (const int written = av_interleaved_write_frame(output.get(), packet.get()); written < 0)
            return ffmpegError("cannot write a picture", written);
    }

    AVChannelLayout toneLayout;
    av_channel_layout_default(&toneLayout, fixture.channels);
    SwrContext* rawResampler = nullptr;
    swr_alloc_set_opts2(&rawResampler, &encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate, &toneLayout,
        AV_SAMPLE_FMT_FLT, encoder->sample_rate, 0, nullptr);
    std::unique_ptr<SwrContext, ResamplerCloser> resampler(rawResampler);
    if (const int ready = swr_init(resampler.get()); ready < 0)
        return ffmpegError("cannot convert samples", ready);

    const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    const auto totalSamples = static_cast<int64_t>(std::llround(fixture.durationSeconds * encoder->sample_rate));
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    std::vector<float> tone(static_cast<std::size_t>(frameSize * fixture.channels));
    for (int64_t done = 0; done < totalSamples;) {
        const int count = static_cast<int>(std::min<int64_t>(frameSize, totalSamples - done));
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(done + i) / encoder->sample_rate;
            for (int c = 0; c < fixture.channels; ++c) {
                tone[static_cast<std::size_t>(i * fixture.channels + c)] = fixture.signal
                    ? fixture.signal(t, c)
                    : static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * fixture.toneHz * t));
            }
        }
        av_frame_unref(frame.get());
        frame->format = encoder->sample_fmt;
        frame->sample_rate = encoder->sample_rate;
        frame->nb_samples = count;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        if (const int allocated = av_frame_get_buffer(frame.get(), 0); allocated < 0)
            return ffmpegError("cannot hold samples", allocated);
        const auto* in = reinterpret_cast<const uint8_t*>(tone.data());
        swr_convert(resampler.get(), frame->data, count, &in, count);
        frame->pts = done;
        done += count;
        if (const int sent = avcodec_send_frame(encoder.get(), frame.get()); sent < 0)
            return ffmpegError("cannot encode", sent);
        if (const int drained = drainEncoder(encoder.get(), output.get(), audio, packet.get()); drained < 0)
            return ffmpegError("cannot write audio", drained);
    }
    avcodec_send_frame(encoder.get(), nullptr);
    if (const int drained = drainEncoder(encoder.get(), output.get(), audio, packet.get()); drained < 0)
        return ffmpegError("cannot write audio", drained);
    if (const int trailer = av_write_trailer(output.get()); trailer < 0)
        return ffmpegError("cannot finish the file", trailer);
    return {};
}

AttachedPicture encodedPicture(const QImage& image, AttachedPicture::Format format, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == AttachedPicture::Format::Jpeg ? "JPG" : "PNG", quality);
    return { data, format };
}

QImage diagonalGradient(int side, QColor from, QColor to)
{
    QImage image(side, side, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    QPainter(&image).fillRect(image.rect(), gradient);
    return image;
}

AttachedPicture solidPicture(QSize size, QColor color, AttachedPicture::Format format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return encodedPicture(image, format);
}

/*
 * Writes a synthesised audio file through MediaOutput, in a fixed order: choose and open an
 * encoder, add one attached-picture stream per picture, set the tags, write the header, write the
 * picture packets, then feed the tone in frame-sized chunks converted from interleaved float by a
 * resampler, and at last flush the encoder and finish the file. Any failing step returns its
 * message at once. The remaining helpers encode QImages into picture data for fixtures.
 */
#include "generator/AudioFixture.h"

#include "platform/audio/MediaOutput.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <numbers>
#include <vector>

namespace {
// Gives "what: text", with av_strerror's description of the FFmpeg code.
QString ffmpegError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLatin1(text));
}

AVSampleFormat preferredSampleFormat(const AVCodec* codec)
{
    // The codec's first listed sample format, or S16 when it lists none.
    return codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

// Keeps the wanted rate when the codec lists no rates or lists it; otherwise takes the first of
// its zero-ended list, so a codec listing only 48000 and 32000 turns 44100 into 48000.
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
    // Any earlier file goes first; a failure further down can still leave a partly written one.
    QFile::remove(path);
    MediaOutput output;
    if (const int made = output.create(path); made < 0)
        return ffmpegError("no container for this name", made);

    const AVCodec* codec = fixture.encoder.isEmpty()
        ? avcodec_find_encoder(output.context()->oformat->audio_codec)
        : avcodec_find_encoder_by_name(fixture.encoder.toLatin1().constData());
    if (!codec) {
        return QStringLiteral("no encoder for %1")
            .arg(fixture.encoder.isEmpty() ? QString::fromLatin1(output.context()->oformat->name) : fixture.encoder);
    }
    AVChannelLayout layout;
    // The default layout for the channel count, e.g. 2 gives stereo; it serves as the encoder's
    // layout and as the resampler's input layout.
    av_channel_layout_default(&layout, fixture.channels);
    // Lossy codecs get 128 kbit/s; lossless ones get 0, leaving the rate to the encoder.
    const bool lossy = avcodec_descriptor_get(codec->id)->props & AV_CODEC_PROP_LOSSY;
    if (const int opened = output.addEncodedAudio({ .codec = codec,
            .sampleFormat = preferredSampleFormat(codec),
            .sampleRate = supportedSampleRate(codec, fixture.sampleRate),
            .layout = &layout,
            .bitRate = lossy ? 128000 : 0 });
        opened < 0)
        return ffmpegError("cannot open the encoder", opened);
    AVCodecContext* encoder = output.encoder();

    std::vector<AVStream*> pictureStreams;
    // Picture streams must exist before the header is written; their size is read from the data,
    // and data that isn't an image is still stored, declared as 1×1.
    for (const AttachedPicture& picture : fixture.pictures) {
        AVStream* stream = avformat_new_stream(output.context(), nullptr);
        stream->disposition = AV_DISPOSITION_ATTACHED_PIC;
        stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        stream->codecpar->codec_id
            = picture.format == AttachedPicture::Format::Jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_PNG;
        const QImage image = QImage::fromData(picture.data);
        stream->codecpar->width = image.isNull() ? 1 : image.width();
        stream->codecpar->height = image.isNull() ? 1 : image.height();
        pictureStreams.push_back(stream);
    }

    // AV_DICT_MULTIKEY keeps a repeated key as another entry instead of replacing the first.
    for (const auto& [key, value] : fixture.tags)
        av_dict_set(
            &output.context()->metadata, key.toUtf8().constData(), value.toUtf8().constData(), AV_DICT_MULTIKEY);

    // The options are freed whether or not the header was written.
    AVDictionary* options = muxerOptions();
    const int header = output.begin(&options);
    av_dict_free(&options);
    if (header < 0)
        return ffmpegError("cannot write the header", header);

    const Packet packet(av_packet_alloc());
    // Each picture goes out as one key packet on its own stream, after the header and before any
    // audio.
    for (std::size_t i = 0; i < pictureStreams.size(); ++i) {
        const QByteArray& data = fixture.pictures[static_cast<qsizetype>(i)].data;
        av_new_packet(packet.get(), static_cast<int>(data.size()));
        std::copy(data.cbegin(), data.cend(), packet->data);
        packet->flags |= AV_PKT_FLAG_KEY;
        if (const int written = output.write(packet.get(), pictureStreams[i]->time_base, pictureStreams[i]);
            written < 0)
            return ffmpegError("cannot write a picture", written);
    }

    // Only the sample format and layout are converted: both sides use the encoder's rate, since
    // the tone is computed at that rate.
    SwrContext* rawResampler = nullptr;
    swr_alloc_set_opts2(&rawResampler, &encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate, &layout,
        AV_SAMPLE_FMT_FLT, encoder->sample_rate, 0, nullptr);
    const Resampler resampler(rawResampler);
    if (const int ready = swr_init(resampler.get()); ready < 0)
        return ffmpegError("cannot convert samples", ready);

    // An encoder that takes frames of any size reports 0, and 1024 samples per chunk is used then.
    const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    // For example 16 s at 44100 Hz gives 705600 samples: 689 chunks of 1024 and a last one of 64.
    const auto totalSamples = static_cast<int64_t>(std::llround(fixture.durationSeconds * encoder->sample_rate));
    // Interleaved, frameSize × channels floats; the last, shorter chunk uses only its first count
    // frames.
    std::vector<float> tone(static_cast<std::size_t>(frameSize * fixture.channels));
    for (int64_t done = 0; done < totalSamples;) {
        const int count = static_cast<int>(std::min<int64_t>(frameSize, totalSamples - done));
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(done + i) / encoder->sample_rate;
            for (int c = 0; c < fixture.channels; ++c) {
                // Without a signal, each channel gets the same sine at 0.3 of full scale.
                tone[static_cast<std::size_t>(i * fixture.channels + c)] = fixture.signal
                    ? fixture.signal(t, c)
                    : static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * fixture.toneHz * t));
            }
        }
        const Frame frame = output.encoderFrame(count);
        if (!frame)
            return ffmpegError("cannot hold samples", AVERROR(ENOMEM));
        const auto* in = reinterpret_cast<const uint8_t*>(tone.data());
        swr_convert(resampler.get(), frame->data, count, &in, count);
        // The pts counts the samples already written, starting at 0.
        frame->pts = done;
        done += count;
        if (const int encoded = output.encode(frame.get()); encoded < 0)
            return ffmpegError("cannot encode", encoded);
    }
    // A null frame drains the encoder's buffered samples before the trailer is written.
    if (const int flushed = output.encode(nullptr); flushed < 0)
        return ffmpegError("cannot encode", flushed);
    if (const int finished = output.finish(); finished < 0)
        return ffmpegError("cannot finish the file", finished);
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
    // The gradient covers the whole rect, so no undefined pixels remain.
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

/*
 * Writes a media file through libavformat, with an optional audio encoder. Calls go in order:
 * create, then addEncodedAudio (or streams added through context()), begin, any number of write or
 * encode calls, encode with no frame to flush, and finish. One packet, allocated at construction,
 * carries every encoded packet. FFmpegFree lets unique_ptr release each FFmpeg object with its
 * matching free call.
 */
#include "platform/audio/MediaOutput.h"

#include <QFile>

void FFmpegFree::operator()(AVFormatContext* context) const
{
    // avformat_free_context does not close the output's I/O, so the file opened by begin is closed
    // here if finish did not already close it.
    if (context->pb)
        avio_closep(&context->pb);
    avformat_free_context(context);
}

void FFmpegFree::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void FFmpegFree::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void FFmpegFree::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FFmpegFree::operator()(SwrContext* context) const
{
    swr_free(&context);
}

MediaOutput::MediaOutput()
    : packet_(av_packet_alloc())
{ }

MediaOutput::~MediaOutput() = default;

int MediaOutput::create(const QString& path, const char* format)
{
    fileName_ = QFile::encodeName(path);
    AVFormatContext* context = nullptr;
    // On failure `context` stays null, so context_ is emptied and the code is returned.
    const int made = avformat_alloc_output_context2(&context, nullptr, format, fileName_.constData());
    context_.reset(context);
    return made;
}

int MediaOutput::addEncodedAudio(const AudioEncoding& encoding)
{
    encoder_.reset(avcodec_alloc_context3(encoding.codec));
    // The packet is allocated in the constructor, which cannot report failure, so its absence
    // surfaces here.
    if (!encoder_ || !packet_)
        return AVERROR(ENOMEM);
    encoder_->sample_fmt = encoding.sampleFormat;
    encoder_->sample_rate = encoding.sampleRate;
    // A time base of one sample makes encoder timestamps count samples.
    encoder_->time_base = AVRational { 1, encoding.sampleRate };
    if (encoding.bitRate > 0)
        encoder_->bit_rate = encoding.bitRate;
    if (const int copied = av_channel_layout_copy(&encoder_->ch_layout, encoding.layout); copied < 0)
        return copied;
    // Must be set before avcodec_open2, so the encoder puts its setup data in extradata for
    // containers that store it in their header.
    if (context_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int opened = avcodec_open2(encoder_.get(), encoding.codec, nullptr); opened < 0)
        return opened;
    encoded_ = avformat_new_stream(context_.get(), nullptr);
    if (!encoded_)
        return AVERROR(ENOMEM);
    // avformat_write_header may still change the stream's time base, so write rescales to the
    // stream's time base at the time of each call.
    encoded_->time_base = encoder_->time_base;
    return avcodec_parameters_from_context(encoded_->codecpar, encoder_.get());
}

Frame MediaOutput::encoderFrame(int samples) const
{
    Frame frame(av_frame_alloc());
    if (!frame)
        return frame;
    frame->format = encoder_->sample_fmt;
    frame->sample_rate = encoder_->sample_rate;
    frame->nb_samples = samples;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
        frame.reset();
    return frame;
}

int MediaOutput::begin(AVDictionary** options)
{
    // The opened I/O lives in the context, so FFmpegFree closes it if finish is never reached.
    if (const int opened = avio_open(&context_->pb, fileName_.constData(), AVIO_FLAG_WRITE); opened < 0)
        return opened;
    return avformat_write_header(context_.get(), options);
}

int MediaOutput::write(AVPacket* packet, AVRational from, const AVStream* stream)
{
    av_packet_rescale_ts(packet, from, stream->time_base);
    packet->stream_index = stream->index;
    // A byte position from an input file means nothing in this one; -1 lets the muxer choose.
    packet->pos = -1;
    // The interleaving write takes over the packet's data and leaves the packet blank, so packet_
    // can be reused for the next one.
    return av_interleaved_write_frame(context_.get(), packet);
}

int MediaOutput::encode(const AVFrame* frame)
{
    if (const int sent = avcodec_send_frame(encoder_.get(), frame); sent < 0)
        return sent;
    for (;;) {
        const int received = avcodec_receive_packet(encoder_.get(), packet_.get());
        // EAGAIN means the encoder needs more frames and EOF means a flush is complete; both end
        // this call without error.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return 0;
        if (received < 0)
            return received;
        if (const int written = write(packet_.get(), encoder_->time_base, encoded_); written < 0)
            return written;
    }
}

int MediaOutput::finish()
{
    if (const int trailer = av_write_trailer(context_.get()); trailer < 0)
        return trailer;
    // avio_closep also nulls pb, so the destructor does not close the file twice.
    return avio_closep(&context_->pb);
}

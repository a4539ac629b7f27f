// FFmpeg is loaded when the app first reads or plays a file, not when it starts: its libraries
// bring a hundred more (video codecs, network protocols, GPU interfaces) that cost a start-up
// which shows no song yet. The app links the definitions below in place of FFmpeg's libraries;
// each looks up FFmpeg's own function on its first call and hands its arguments on. A function
// newly called anywhere in the app gets a line here (the link fails without it), and the compiler
// checks every line against FFmpeg's own declaration.
//
// FFmpeg's own log lines (notes on the files it reads: "Estimating duration from bitrate", ...)
// are off unless TUNEVALE_FFMPEG_LOG is set when FFmpeg is loaded, with no log callback at all, so
// FFmpeg does not even hand them on to be dropped; the app reports in its own words what fails.

#include "platform/core/LoadedLibrary.h"

#include <QtGlobal>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace {
// The order of Libraries::handles.
enum Library { libavutil, libavcodec, libavformat, libswresample };

// The libraries of the major versions the app was built against, loaded together once, with
// their log set before anything can write to it.
struct Libraries {
    // Opened in declaration order while the static in function() is built, before the constructor
    // body runs, so the body can already reach libavutil. The index of each entry must match the
    // Library enumerators, which function() uses to choose a handle. Each name carries the major
    // version of the headers the app was compiled against, so only a library with the same major
    // version as those headers is requested.
    void* const handles[4] = {
        LoadedLibrary::open("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)),
        LoadedLibrary::open("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)),
        LoadedLibrary::open("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)),
        LoadedLibrary::open("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)),
    };

    // Runs once, while the static in function() is built. Every forwarded definition resolves its
    // target through function(), so the level and callback set here are in place before any
    // forwarded FFmpeg function runs.
    Libraries()
    {
        // qEnvironmentVariableIsEmpty is true both for an unset variable and for one set to an
        // empty string, so TUNEVALE_FFMPEG_LOG= leaves the log off; any non-empty value turns it
        // on.
        const bool logged = !qEnvironmentVariableIsEmpty("TUNEVALE_FFMPEG_LOG");
        // Looked up directly rather than called through the forwarded av_log_set_level below. That
        // definition goes through function(), whose static is the very object under construction,
        // and re-entering the initialization of a function-local static is undefined behavior.
        // decltype of FFmpeg's own declaration gives the pointer its exact signature, so the cast
        // cannot drift from the headers. AV_LOG_INFO keeps informational lines and above;
        // AV_LOG_QUIET drops them all.
        reinterpret_cast<decltype(&av_log_set_level)>(LoadedLibrary::function(handles[libavutil], "av_log_set_level"))(
            logged ? AV_LOG_INFO : AV_LOG_QUIET);
        // The callback is cleared only in the quiet case; with logging on, FFmpeg keeps the
        // callback it starts with. av_log_set_callback has no forwarded definition in this file,
        // so this direct lookup is the only place it is called.
        if (!logged)
            reinterpret_cast<decltype(&av_log_set_callback)>(
                LoadedLibrary::function(handles[libavutil], "av_log_set_callback"))(nullptr);
    }
};

// Resolves `name` in the chosen library's handle; every forwarded definition calls it with its own
// library and name. `library` indexes the four handles, so only the four enumerators are valid.
void* function(Library library, const char* name)
{
    // A function-local static is initialized exactly once, on the first call, and the language
    // makes that initialization thread-safe. If the main thread and the audio thread both make
    // their first FFmpeg call at the same moment, one loads the libraries and the other waits.
    // This is what defers loading to the first use instead of program start.
    static const Libraries libraries;
    return LoadedLibrary::function(libraries.handles[library], name);
}
} // namespace

// One of FFmpeg's functions: its library, result, name, parameters and the arguments passed on.
#define TUNEVALE_FFMPEG(library, result, name, parameters, arguments)                                                  \
    TUNEVALE_FORWARDED(function(library, #name), result, name, parameters, arguments)

// Each line defines a function with FFmpeg's exact name, result and parameters, so the definitions
// here satisfy the app's references to FFmpeg at link time. Because the FFmpeg headers above
// already declare that name, a result or parameter type that differs from them fails to compile.
// #name in the macro keeps the looked-up symbol string equal to the defined name. The `arguments`
// list must name every parameter in order, and `library` must be the one that exports the symbol:
// the packet functions are under libavcodec, and the frame and dictionary functions under
// libavutil.
TUNEVALE_FFMPEG(libavutil, AVAudioFifo*, av_audio_fifo_alloc, (enum AVSampleFormat format, int channels, int samples),
    (format, channels, samples))
TUNEVALE_FFMPEG(libavutil, void, av_audio_fifo_free, (AVAudioFifo * fifo), (fifo))
TUNEVALE_FFMPEG(
    libavutil, int, av_audio_fifo_read, (AVAudioFifo * fifo, void** data, int samples), (fifo, data, samples))
TUNEVALE_FFMPEG(libavutil, int, av_audio_fifo_size, (AVAudioFifo * fifo), (fifo))
TUNEVALE_FFMPEG(
    libavutil, int, av_audio_fifo_write, (AVAudioFifo * fifo, void** data, int samples), (fifo, data, samples))
TUNEVALE_FFMPEG(libavutil, int, av_channel_layout_compare, (const AVChannelLayout* a, const AVChannelLayout* b), (a, b))
TUNEVALE_FFMPEG(libavutil, int, av_channel_layout_copy, (AVChannelLayout * to, const AVChannelLayout* from), (to, from))
TUNEVALE_FFMPEG(
    libavutil, void, av_channel_layout_default, (AVChannelLayout * layout, int channels), (layout, channels))
TUNEVALE_FFMPEG(libavutil, void, av_channel_layout_uninit, (AVChannelLayout * layout), (layout))
TUNEVALE_FFMPEG(libavutil, void, av_dict_free, (AVDictionary * *dictionary), (dictionary))
TUNEVALE_FFMPEG(libavutil, AVDictionaryEntry*, av_dict_get,
    (const AVDictionary* dictionary, const char* key, const AVDictionaryEntry* previous, int flags),
    (dictionary, key, previous, flags))
TUNEVALE_FFMPEG(libavutil, int, av_dict_set,
    (AVDictionary * *dictionary, const char* key, const char* value, int flags), (dictionary, key, value, flags))
TUNEVALE_FFMPEG(libavutil, void, av_free, (void* pointer), (pointer))
TUNEVALE_FFMPEG(libavutil, void, av_freep, (void* pointer), (pointer))
TUNEVALE_FFMPEG(libavutil, AVFrame*, av_frame_alloc, (), ())
TUNEVALE_FFMPEG(libavutil, void, av_log_set_level, (int level), (level))
TUNEVALE_FFMPEG(libavutil, void, av_frame_free, (AVFrame * *frame), (frame))
TUNEVALE_FFMPEG(libavutil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
TUNEVALE_FFMPEG(libavutil, void*, av_malloc, (size_t size), (size))
TUNEVALE_FFMPEG(libavutil, int, av_strerror, (int error, char* text, size_t size), (error, text, size))

TUNEVALE_FFMPEG(libavcodec, int, av_new_packet, (AVPacket * packet, int size), (packet, size))
TUNEVALE_FFMPEG(libavcodec, AVPacket*, av_packet_alloc, (), ())
TUNEVALE_FFMPEG(libavcodec, void, av_packet_free, (AVPacket * *packet), (packet))
TUNEVALE_FFMPEG(libavcodec, int, av_packet_ref, (AVPacket * to, const AVPacket* from), (to, from))
TUNEVALE_FFMPEG(
    libavcodec, void, av_packet_rescale_ts, (AVPacket * packet, AVRational from, AVRational to), (packet, from, to))
TUNEVALE_FFMPEG(libavcodec, void, av_packet_unref, (AVPacket * packet), (packet))
TUNEVALE_FFMPEG(libavcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
TUNEVALE_FFMPEG(libavcodec, const AVCodecDescriptor*, avcodec_descriptor_get, (enum AVCodecID id), (id))
TUNEVALE_FFMPEG(libavcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
TUNEVALE_FFMPEG(libavcodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
TUNEVALE_FFMPEG(libavcodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
TUNEVALE_FFMPEG(libavcodec, void, avcodec_flush_buffers, (AVCodecContext * context), (context))
TUNEVALE_FFMPEG(libavcodec, void, avcodec_free_context, (AVCodecContext * *context), (context))
TUNEVALE_FFMPEG(libavcodec, int, avcodec_open2,
    (AVCodecContext * context, const AVCodec* codec, AVDictionary** options), (context, codec, options))
TUNEVALE_FFMPEG(
    libavcodec, int, avcodec_parameters_copy, (AVCodecParameters * to, const AVCodecParameters* from), (to, from))
TUNEVALE_FFMPEG(libavcodec, int, avcodec_parameters_from_context,
    (AVCodecParameters * parameters, const AVCodecContext* context), (parameters, context))
TUNEVALE_FFMPEG(libavcodec, int, avcodec_parameters_to_context,
    (AVCodecContext * context, const AVCodecParameters* parameters), (context, parameters))
TUNEVALE_FFMPEG(libavcodec, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame), (context, frame))
TUNEVALE_FFMPEG(
    libavcodec, int, avcodec_receive_packet, (AVCodecContext * context, AVPacket* packet), (context, packet))
TUNEVALE_FFMPEG(libavcodec, int, avcodec_send_frame, (AVCodecContext * context, const AVFrame* frame), (context, frame))
TUNEVALE_FFMPEG(
    libavcodec, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet), (context, packet))

TUNEVALE_FFMPEG(libavformat, int, av_find_best_stream,
    (AVFormatContext * context, enum AVMediaType type, int wanted, int related, const AVCodec** decoder, int flags),
    (context, type, wanted, related, decoder, flags))
TUNEVALE_FFMPEG(libavformat, const AVInputFormat*, av_find_input_format, (const char* name), (name))
TUNEVALE_FFMPEG(
    libavformat, int, av_interleaved_write_frame, (AVFormatContext * context, AVPacket* packet), (context, packet))
TUNEVALE_FFMPEG(libavformat, const AVInputFormat*, av_probe_input_format2,
    (const AVProbeData* probe, int opened, int* score), (probe, opened, score))
TUNEVALE_FFMPEG(libavformat, int, av_read_frame, (AVFormatContext * context, AVPacket* packet), (context, packet))
TUNEVALE_FFMPEG(libavformat, int, av_write_trailer, (AVFormatContext * context), (context))
TUNEVALE_FFMPEG(libavformat, AVFormatContext*, avformat_alloc_context, (), ())
TUNEVALE_FFMPEG(libavformat, int, avformat_alloc_output_context2,
    (AVFormatContext * *context, const AVOutputFormat* format, const char* formatName, const char* fileName),
    (context, format, formatName, fileName))
TUNEVALE_FFMPEG(libavformat, void, avformat_close_input, (AVFormatContext * *context), (context))
TUNEVALE_FFMPEG(libavformat, int, avformat_find_stream_info, (AVFormatContext * context, AVDictionary** options),
    (context, options))
TUNEVALE_FFMPEG(libavformat, void, avformat_free_context, (AVFormatContext * context), (context))
TUNEVALE_FFMPEG(
    libavformat, AVStream*, avformat_new_stream, (AVFormatContext * context, const AVCodec* codec), (context, codec))
TUNEVALE_FFMPEG(libavformat, int, avformat_open_input,
    (AVFormatContext * *context, const char* url, const AVInputFormat* format, AVDictionary** options),
    (context, url, format, options))
TUNEVALE_FFMPEG(libavformat, int, avformat_seek_file,
    (AVFormatContext * context, int stream, int64_t earliest, int64_t timestamp, int64_t latest, int flags),
    (context, stream, earliest, timestamp, latest, flags))
TUNEVALE_FFMPEG(
    libavformat, int, avformat_write_header, (AVFormatContext * context, AVDictionary** options), (context, options))
TUNEVALE_FFMPEG(libavformat, AVIOContext*, avio_alloc_context,
    (unsigned char* buffer, int size, int writable, void* opaque, int (*read)(void*, uint8_t*, int),
        int (*write)(void*, uint8_t*, int), int64_t (*seek)(void*, int64_t, int)),
    (buffer, size, writable, opaque, read, write, seek))
TUNEVALE_FFMPEG(libavformat, int, avio_closep, (AVIOContext * *io), (io))
TUNEVALE_FFMPEG(libavformat, void, avio_context_free, (AVIOContext * *io), (io))
TUNEVALE_FFMPEG(libavformat, int, avio_open, (AVIOContext * *io, const char* url, int flags), (io, url, flags))
TUNEVALE_FFMPEG(libavformat, int, avio_read, (AVIOContext * io, unsigned char* buffer, int size), (io, buffer, size))
TUNEVALE_FFMPEG(libavformat, int64_t, avio_seek, (AVIOContext * io, int64_t offset, int whence), (io, offset, whence))
TUNEVALE_FFMPEG(libavformat, int64_t, avio_size, (AVIOContext * io), (io))

TUNEVALE_FFMPEG(libswresample, int, swr_alloc_set_opts2,
    (struct SwrContext * *context, AVChannelLayout* outLayout, enum AVSampleFormat outFormat, int outRate,
        AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate, int logOffset, void* logContext),
    (context, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext))
TUNEVALE_FFMPEG(libswresample, int, swr_convert,
    (struct SwrContext * context, uint8_t** out, int outCount, const uint8_t** in, int inCount),
    (context, out, outCount, in, inCount))
TUNEVALE_FFMPEG(libswresample, void, swr_free, (struct SwrContext * *context), (context))
TUNEVALE_FFMPEG(
    libswresample, int, swr_get_out_samples, (struct SwrContext * context, int inSamples), (context, inSamples))
TUNEVALE_FFMPEG(libswresample, int, swr_init, (struct SwrContext * context), (context))

#include "platform/audio/MediaInput.h"

#include "platform/audio/ContainerSignature.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
}

#include <sys/stat.h>

namespace {
// FFmpeg's own limit for finding a container.
constexpr int maximumProbeSize = 1 << 20;

// The length of an ID3v2 tag at the start of the file, 0 when there is none.
unsigned leadingTagLength(AVIOContext* io)
{
    uint8_t header[10];
    avio_seek(io, 0, SEEK_SET);
    const int got = avio_read(io, header, sizeof header);
    if (got != sizeof header || header[0] != 'I' || header[1] != 'D' || header[2] != '3' || header[3] == 0xff
        || header[4] == 0xff || (header[6] | header[7] | header[8] | header[9]) & 0x80)
        return 0;
    const unsigned size = header[6] << 21 | header[7] << 14 | header[8] << 7 | header[9];
    const bool hasFooter = header[5] & 0x10;
    return sizeof header + size + (hasFooter ? sizeof header : 0);
}

// FFmpeg looks at what follows a leading ID3v2 tag only once its probe buffer holds the whole tag,
// probing every container again at each doubling of the buffer until then; with a cover in the
// tag that is hundreds of kilobytes of probing. This probes what follows the tag the way FFmpeg
// probes the start of a file: 2 KiB, doubled until a container is sure enough. None when there
// is no such tag, or nothing fits; FFmpeg then probes the file its own way.
const AVInputFormat* formatPastLeadingTag(AVIOContext* io, unsigned tagLength, const QByteArray& fileName)
{
    const AVInputFormat* format = nullptr;
    QByteArray data;
    for (int size = 2048; tagLength > 0 && !format && size <= maximumProbeSize; size *= 2) {
        data.fill('\0', size + AVPROBE_PADDING_SIZE);
        avio_seek(io, tagLength, SEEK_SET);
        const int got = avio_read(io, reinterpret_cast<unsigned char*>(data.data()), size);
        if (got <= 0)
            break;
        AVProbeData probe = { fileName.constData(), reinterpret_cast<unsigned char*>(data.data()), got, nullptr };
        const bool lastChance = got < size || size == maximumProbeSize;
        int score = lastChance ? 0 : AVPROBE_SCORE_RETRY;
        format = av_probe_input_format2(&probe, 1, &score);
        if (lastChance)
            break;
    }
    return format;
}

// The container the file name's extension names, when the file starts as that container does.
const AVInputFormat* formatNamedByExtension(AVIOContext* io, unsigned tagLength, const QString& path)
{
    uint8_t start[32];
    avio_seek(io, tagLength, SEEK_SET);
    const int got = avio_read(io, start, sizeof start);
    const QString extension = QFileInfo(path).suffix().toLower();
    const char* demuxer = demuxerNamedBySignature(extension, { start, std::max(got, 0) });
    return demuxer ? av_find_input_format(demuxer) : nullptr;
}
} // namespace

MediaInput::MediaInput(const QString& path)
{
    const QByteArray fileName = QFile::encodeName(path);
    // Only regular files: opening a pipe would wait for a writer that may never come.
    struct stat status;
    if (::stat(fileName.constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || avio_open(&io_, fileName.constData(), AVIO_FLAG_READ) < 0)
        return;
    const unsigned tagLength = leadingTagLength(io_);
    const AVInputFormat* format = formatNamedByExtension(io_, tagLength, path);
    if (!format)
        format = formatPastLeadingTag(io_, tagLength, fileName);
    avio_seek(io_, 0, SEEK_SET);
    context_ = avformat_alloc_context();
    context_->pb = io_;
    if (avformat_open_input(&context_, fileName.constData(), format, nullptr) < 0) {
        context_ = nullptr;
        return;
    }
    headerSize_ = avio_tell(io_);
}

MediaInput::~MediaInput()
{
    if (context_)
        avformat_close_input(&context_);
    avio_closep(&io_);
}

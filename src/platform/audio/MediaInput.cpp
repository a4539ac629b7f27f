#include "platform/audio/MediaInput.h"

#include "platform/audio/ContainerSignature.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>
#include <vector>

// The file under FFmpeg's reads: reads past the allowance see the end of the file.
struct MediaInput::File {
    int descriptor = -1;
    int64_t size = 0;
    int64_t position = 0;
    int64_t allowance = 0;
    bool exceeded = false;

    ~File()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }

    static int read(void* opaque, uint8_t* buffer, int size)
    {
        auto* file = static_cast<File*>(opaque);
        int64_t wanted = std::min<int64_t>(size, file->size - file->position);
        if (wanted > file->allowance) {
            file->exceeded = true;
            wanted = file->allowance;
        }
        if (wanted <= 0)
            return AVERROR_EOF;
        const ssize_t got = ::pread(file->descriptor, buffer, static_cast<size_t>(wanted), file->position);
        if (got < 0)
            return AVERROR(errno);
        if (got == 0)
            return AVERROR_EOF;
        file->position += got;
        file->allowance -= got;
        return static_cast<int>(got);
    }

    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        auto* file = static_cast<File*>(opaque);
        int64_t target = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return file->size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = file->position + offset;
            break;
        case SEEK_END:
            target = file->size + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (target < 0)
            return AVERROR(EINVAL);
        file->position = target;
        return target;
    }
};

namespace {
constexpr int64_t unlimited = std::numeric_limits<int64_t>::max();
// Small reads: a song's header lies in a few kilobytes, and what is larger (covers) is read
// past the buffer in one go.
constexpr int bufferSize = 8192;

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
    constexpr unsigned headerLength = sizeof header;
    return headerLength + size + (hasFooter ? headerLength : 0);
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
    for (int size = 2048; tagLength > 0 && !format && size <= MediaInput::probeReadLimit; size *= 2) {
        data.fill('\0', size + AVPROBE_PADDING_SIZE);
        avio_seek(io, tagLength, SEEK_SET);
        const int got = avio_read(io, reinterpret_cast<unsigned char*>(data.data()), size);
        if (got <= 0)
            break;
        AVProbeData probe = { fileName.constData(), reinterpret_cast<unsigned char*>(data.data()), got, nullptr };
        const bool lastChance = got < size || size == MediaInput::probeReadLimit;
        int score = lastChance ? 0 : AVPROBE_SCORE_RETRY;
        format = av_probe_input_format2(&probe, 1, &score);
        if (lastChance)
            break;
    }
    return format;
}

// FFmpeg finds a demuxer by name by comparing it with every name it knows; each thread asks once
// for each of the few containers a signature names.
const AVInputFormat* demuxerNamed(const char* name)
{
    thread_local std::vector<std::pair<const char*, const AVInputFormat*>> found;
    for (const auto& [known, format] : found) {
        if (known == name)
            return format;
    }
    const AVInputFormat* format = av_find_input_format(name);
    found.emplace_back(name, format);
    return format;
}

// The container the file name's extension names, when the file starts as that container does.
const AVInputFormat* formatNamedByExtension(AVIOContext* io, unsigned tagLength, const QString& path)
{
    uint8_t start[32];
    avio_seek(io, tagLength, SEEK_SET);
    const int got = avio_read(io, start, sizeof start);
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString extension = dot > path.lastIndexOf(u'/') ? path.sliced(dot + 1).toLower() : QString();
    const char* demuxer = demuxerNamedBySignature(extension, { start, std::max(got, 0) });
    return demuxer ? demuxerNamed(demuxer) : nullptr;
}
} // namespace

MediaInput::MediaInput(const QString& path)
    : file_(std::make_unique<File>())
{
    const QByteArray fileName = QFile::encodeName(path);
    // Only regular files: reading a pipe would wait for a writer that may never come.
    file_->descriptor = ::open(fileName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (file_->descriptor < 0 || ::fstat(file_->descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    file_->size = status.st_size;
    file_->allowance = headerReadLimit;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    io_ = buffer ? avio_alloc_context(buffer, bufferSize, 0, file_.get(), &File::read, nullptr, &File::seek) : nullptr;
    if (!io_) {
        av_free(buffer);
        return;
    }
    const unsigned tagLength = leadingTagLength(io_);
    const AVInputFormat* format = formatNamedByExtension(io_, tagLength, path);
    if (!format)
        format = formatPastLeadingTag(io_, tagLength, fileName);
    avio_seek(io_, 0, SEEK_SET);
    context_ = avformat_alloc_context();
    if (!context_)
        return;
    context_->pb = io_;
    if (avformat_open_input(&context_, fileName.constData(), format, nullptr) < 0) {
        context_ = nullptr;
        return;
    }
    headerSize_ = avio_tell(io_);
    file_->allowance = unlimited;
}

MediaInput::~MediaInput()
{
    if (context_)
        avformat_close_input(&context_);
    if (io_)
        av_freep(&io_->buffer);
    avio_context_free(&io_);
}

int MediaInput::findStreamInfo()
{
    file_->allowance = probeReadLimit;
    const int result = avformat_find_stream_info(context_, nullptr);
    file_->allowance = unlimited;
    return result;
}

bool MediaInput::exceededReadLimit() const
{
    return file_->exceeded;
}

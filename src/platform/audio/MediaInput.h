#pragma once

#include <QString>

#include <cstdint>
#include <memory>

struct AVFormatContext;
struct AVIOContext;

// A media file opened with libavformat and its container header read; nothing more of the file.
// The container is named by the file's signature when its extension's container starts as the
// file does, and found by content, as FFmpeg finds it, otherwise.
//
// Whatever the content, opening reads a bounded number of bytes, and so does FFmpeg's first look
// at the packets (findStreamInfo): a file of one repeated byte could otherwise make FFmpeg's parsers
// hold the whole file in memory. A file that needs more reads as cut short at the bound, and says
// so (exceededReadLimit). After that look, reading is unbounded, for playing and exporting.
class MediaInput {
public:
    // Enough for the header of any song, a large cover in its tags included.
    static constexpr int64_t headerReadLimit = 16 << 20;
    // FFmpeg's own bound for finding a container.
    static constexpr int64_t probeReadLimit = 1 << 20;

    explicit MediaInput(const QString& path);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    // Null when the file cannot be opened or no container fits it.
    [[nodiscard]] AVFormatContext* context() const { return context_; }
    // Where the header ends and the media data begins.
    [[nodiscard]] int64_t headerSize() const { return headerSize_; }

    // FFmpeg's look at the first packets for what the header leaves out (codec parameters,
    // durations), within probeReadLimit bytes; FFmpeg's answer, negative on failure.
    int findStreamInfo();
    // Whether opening or findStreamInfo wanted more of the file than its bound allows: what they
    // found is then not to be trusted.
    [[nodiscard]] bool exceededReadLimit() const;

private:
    struct File;

    std::unique_ptr<File> file_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* context_ = nullptr;
    int64_t headerSize_ = 0;
};

#pragma once

#include <QString>

#include <cstdint>

struct AVFormatContext;
struct AVIOContext;

// A media file opened with libavformat and its container header read; nothing more of the file.
// The container is found by content, as FFmpeg finds it, with the file name's extension as a
// hint.
class MediaInput {
public:
    explicit MediaInput(const QString& path);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    // Null when the file cannot be opened or no container fits it.
    [[nodiscard]] AVFormatContext* context() const { return context_; }
    // Where the header ends and the media data begins.
    [[nodiscard]] int64_t headerSize() const { return headerSize_; }

private:
    AVIOContext* io_ = nullptr;
    AVFormatContext* context_ = nullptr;
    int64_t headerSize_ = 0;
};

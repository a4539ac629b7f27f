#pragma once

#include "platform/net/HttpMessage.h"

#include <memory>
#include <optional>

// A 200 whose body goes out as `pieces` pieces of 1 KiB each ('n' bytes), with Content-Length
// `contentLength` when given, else in chunks. With `breaksOff` the connection then breaks instead
// of the body ending.
[[nodiscard]] inline HttpResponse streamedAnswer(int pieces, bool breaksOff, std::optional<qint64> contentLength)
{
    HttpResponse response;
    auto sent = std::make_shared<int>(0);
    response.stream = HttpStreamBody { [=]() -> std::optional<QByteArray> {
                                          if (*sent == pieces)
                                              return breaksOff ? std::nullopt : std::optional(QByteArray());
                                          ++*sent;
                                          return QByteArray(1024, 'n');
                                      },
        contentLength };
    return response;
}

// A file of 8 KiB as its service states the size, and answers whose body is or is not that file.
inline constexpr qint64 statedFileSize = 8 * 1024;

struct BodyLengthCase {
    const char* name;
    // The answer: 1 KiB pieces, whether the connection then breaks, the Content-Length.
    int pieces;
    bool breaksOff;
    std::optional<qint64> contentLength;
    // Why the download is refused; none when the body is the whole file and takes its place.
    std::optional<QString> failure;
};

inline const BodyLengthCase bodyLengthCases[] = {
    // The server sends only the announced bytes, a valid answer of a truncated file.
    { "Content-Length lower than the file", 8, false, 5000, "Received 5000 bytes, expected 8192" },
    { "Content-Length higher than the file", 8, false, 16 * 1024, "RemoteHostClosedError" },
    { "Content-Length and body longer than the file", 10, false, 10 * 1024, "Received 10240 bytes, expected 8192" },
    { "cut off", 3, true, statedFileSize, "RemoteHostClosedError" },
    { "chunked, cut off", 3, true, std::nullopt, "RemoteHostClosedError" },
    { "chunked, shorter than the file", 3, false, std::nullopt, "Received 3072 bytes, expected 8192" },
    { "chunked, longer than the file", 10, false, std::nullopt, "Received 10240 bytes, expected 8192" },
    { "chunked, whole", 8, false, std::nullopt, std::nullopt },
    { "whole", 8, false, statedFileSize, std::nullopt },
};

[[nodiscard]] inline HttpResponse streamedAnswer(const BodyLengthCase& c)
{
    return streamedAnswer(c.pieces, c.breaksOff, c.contentLength);
}

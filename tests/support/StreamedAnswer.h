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

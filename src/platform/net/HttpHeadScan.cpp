#include "platform/net/HttpHeadScan.h"

#include "platform/net/HttpHeadCheck.h"
#include "platform/net/HttpMessage.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
// Long enough for any file size, short enough never to overflow.
constexpr qsizetype maximumLengthDigits = 18;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c)
        || (c != '\0' && std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos);
}

bool isControl(char c)
{
    return uchar(c) < 0x20 || uchar(c) == 0x7f;
}

// A header value as libmicrohttpd reads it: without the spaces and tabs before it, but with those
// after it, so that "Content-Length: 0<TAB>" is no number and "chunked<SP>" no coding it knows.
QByteArrayView valueAsTheLibraryReadsIt(QByteArrayView value)
{
    while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
        value = value.sliced(1);
    return value;
}

// A request line, whole or begun: a token method, then no control character.
bool isSoundRequestLineStart(QByteArrayView line)
{
    const qsizetype space = line.indexOf(' ');
    const QByteArrayView method = space < 0 ? line : line.first(space);
    return std::all_of(method.begin(), method.end(), isTokenChar) && std::none_of(line.begin(), line.end(), isControl);
}

// A header line, whole or begun: a token name, then a value whose only control character is the tab.
bool isSoundHeaderLineStart(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView name = colon < 0 ? line : line.first(colon);
    const QByteArrayView value = colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
    return std::all_of(name.begin(), name.end(), isTokenChar)
        && std::all_of(value.begin(), value.end(), [](char c) { return c == '\t' || !isControl(c); });
}

// The version of a whole request line of three parts split by single spaces.
std::optional<QByteArray> requestLineVersion(QByteArrayView line)
{
    const qsizetype first = line.indexOf(' ');
    const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
    if (first <= 0 || second <= first + 1 || line.indexOf(' ', second + 1) >= 0)
        return std::nullopt;
    const QByteArrayView version = line.sliced(second + 1);
    // The library answers other major versions itself, with 505.
    if (version.size() != 8 || !version.startsWith("HTTP/1.") || !isDigit(version[7]))
        return std::nullopt;
    return version.toByteArray();
}

// Each Content-Length a plain number, and chunks the only transfer coding, given once and only
// from HTTP/1.1 on: the library reads other codings as a body without end.
bool hasPlainFraming(const HttpRequest& head)
{
    int codings = 0;
    for (const HttpHeader& header : head.headers) {
        if (header.name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            if (header.value.isEmpty() || header.value.size() > maximumLengthDigits
                || !std::all_of(header.value.begin(), header.value.end(), isDigit))
                return false;
        } else if (header.name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            if (++codings > 1 || header.value.compare("chunked", Qt::CaseInsensitive) != 0
                || head.version == "HTTP/1.0")
                return false;
        }
    }
    return true;
}
} // namespace

HeadScan scanRequestHead(QByteArrayView bytes, HttpRequest* read, qsizetype* length)
{
    HttpRequest head;
    bool requestLine = true;
    for (qsizetype start = 0;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        QByteArrayView line = bytes.sliced(start, (end < 0 ? bytes.size() : end) - start);
        // A CR only ever comes right before the LF, which may be yet to come.
        if (line.endsWith('\r'))
            line.chop(1);
        const bool sound = requestLine ? isSoundRequestLineStart(line) : isSoundHeaderLineStart(line);
        if (!sound)
            return HeadScan::Refused;
        if (end < 0)
            return HeadScan::Incomplete;
        start = end + 1;
        if (requestLine) {
            const auto version = requestLineVersion(line);
            if (!version)
                return HeadScan::Refused;
            head.version = *version;
            requestLine = false;
        } else if (line.isEmpty()) {
            if (!hasPlainFraming(head) || !isUnambiguousHead(head))
                return HeadScan::Refused;
            if (read)
                *read = std::move(head);
            if (length)
                *length = start;
            return HeadScan::Complete;
        } else {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                return HeadScan::Refused;
            head.headers.append(HttpHeader {
                line.first(colon).toByteArray(), valueAsTheLibraryReadsIt(line.sliced(colon + 1)).toByteArray() });
        }
    }
}

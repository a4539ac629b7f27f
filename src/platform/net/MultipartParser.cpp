/*
 * Streams a multipart/form-data body through a state machine: feed hands each chunk to the handler
 * of the current state, which searches for the CRLF--boundary delimiter, reads the bytes after it,
 * or collects a part's header block. A part's bytes go straight to the receiver; only a tail that
 * might begin a delimiter split across feeds is held in pending_. The receiver sees partBegan,
 * then any number of partData calls, then partEnded for each part. Once the state is Done or
 * Failed, further input is ignored, and finish reports whether the closing delimiter was seen.
 */
#include "platform/net/MultipartParser.h"

#include <algorithm>
#include <cstring>

namespace {
// These caps bound the delimiter and a part's header block whatever the input.
constexpr qsizetype maximumBoundaryLength = 200;
constexpr qsizetype maximumHeaderBlock = 16 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

// The parameter `name` of a header value such as `form-data; name="file"; filename="a.mp3"`.
// Quoted values are taken literally up to the closing quote: browsers send a quote in a name as
// %22 and never escape a backslash.
std::optional<QByteArray> headerParameter(QByteArrayView value, QByteArrayView name)
{
    // Parameters start after the first semicolon, so the media type before it is never matched as
    // a name.
    qsizetype i = value.indexOf(';');
    while (i >= 0 && i < value.size()) {
        ++i;
        while (i < value.size() && isSpace(value[i]))
            ++i;
        const qsizetype nameStart = i;
        while (i < value.size() && value[i] != '=' && value[i] != ';')
            ++i;
        const QByteArrayView parameterName = trimmed(value.sliced(nameStart, i - nameStart));
        // A parameter without '=' is skipped: the loop resumes at its semicolon, or ends at the
        // end of the value.
        if (i >= value.size() || value[i] == ';')
            continue;
        ++i;
        while (i < value.size() && isSpace(value[i]))
            ++i;
        QByteArrayView parameterValue;
        if (i < value.size() && value[i] == '"') {
            // An unclosed quote runs to the end of the value; indexOf from there finds no
            // semicolon and the loop ends.
            const qsizetype closing = value.indexOf('"', i + 1);
            const qsizetype valueEnd = closing < 0 ? value.size() : closing;
            parameterValue = value.sliced(i + 1, valueEnd - i - 1);
            i = value.indexOf(';', valueEnd);
        } else {
            const qsizetype semicolon = value.indexOf(';', i);
            parameterValue = trimmed(value.sliced(i, (semicolon < 0 ? value.size() : semicolon) - i));
            i = semicolon;
        }
        // The first matching name wins, ignoring case: for `a; Boundary=x; boundary=y` the result
        // is x.
        if (parameterName.compare(name, Qt::CaseInsensitive) == 0)
            return parameterValue.toByteArray();
    }
    return std::nullopt;
}

QList<HttpHeader> parseHeaderLines(QByteArrayView block)
{
    QList<HttpHeader> headers;
    while (!block.isEmpty()) {
        // Lines split at CRLF; a line with no colon, or with the colon first and so an empty name,
        // is dropped.
        const qsizetype lineEnd = block.indexOf("\r\n");
        const QByteArrayView line = lineEnd < 0 ? block : block.first(lineEnd);
        block = lineEnd < 0 ? QByteArrayView() : block.sliced(lineEnd + 2);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.append(
                HttpHeader { trimmed(line.first(colon)).toByteArray(), trimmed(line.sliced(colon + 1)).toByteArray() });
    }
    return headers;
}
} // namespace

// For `multipart/form-data; boundary=abc` this gives abc, and the parser's delimiter becomes CRLF
// followed by --abc.
std::optional<QByteArray> MultipartParser::boundary(QByteArrayView contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArrayView mediaType = trimmed(semicolon < 0 ? contentType : contentType.first(semicolon));
    if (mediaType.compare("multipart/form-data", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::optional<QByteArray> boundary = headerParameter(contentType, "boundary");
    if (!boundary || boundary->isEmpty() || boundary->size() > maximumBoundaryLength)
        return std::nullopt;
    // The delimiter then holds a carriage return only at its start, which the scan relies on.
    if (!std::all_of(boundary->cbegin(), boundary->cend(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::nullopt;
    return boundary;
}

MultipartParser::MultipartParser(QByteArrayView boundary, HttpPartReceiver& receiver)
    : delimiter_("\r\n--" + boundary.toByteArray())
    , receiver_(receiver)
    // The first delimiter may open the body without a line break before it.
    , pending_("\r\n")
{ }

void MultipartParser::feed(const char* data, qsizetype size)
{
    const char* p = data;
    const char* const end = data + size;
    // Each handler returns how far it got, so one chunk can cross several states: a part's end,
    // the next part's headers and the start of its data.
    while (p < end) {
        switch (state_) {
        case State::Preamble:
        case State::Body:
            p = scanForDelimiter(p, end);
            break;
        case State::AfterDelimiter:
        case State::AfterDash:
        case State::AfterCarriageReturn:
            readDelimiterLineEnd(*p++);
            break;
        case State::Headers:
            p = readHeaders(p, end);
            break;
        case State::Done:
        case State::Failed:
            return;
        }
    }
}

bool MultipartParser::finish()
{
    // Any other state, a body cut off inside a part among them, becomes Failed, so later feeds do
    // nothing.
    if (state_ == State::Done)
        return true;
    state_ = State::Failed;
    return false;
}

const char* MultipartParser::scanForDelimiter(const char* p, const char* const end)
{
    const bool inPart = state_ == State::Body;
    if (!pending_.isEmpty()) {
        const qsizetype missing = delimiter_.size() - pending_.size();
        const qsizetype available = std::min<qsizetype>(missing, end - p);
        // Checks the next bytes against the rest of the delimiter. With delimiter CRLF--ab and
        // pending CRLF-, a feed starting with -ab compares 3 bytes, completes the delimiter and
        // consumes those 3.
        if (std::memcmp(p, delimiter_.constData() + pending_.size(), available) == 0) {
            if (available < missing) {
                pending_.append(p, available);
                return end;
            }
            pending_.clear();
            delimiterFound();
            return p + available;
        }
        // No delimiter after all. Its one carriage return is at its start, so none can begin later
        // inside the held bytes either: they are data.
        if (inPart)
            receiver_.partData(pending_.constData(), pending_.size());
        pending_.clear();
    }

    // Bytes before a delimiter found in this chunk belong to the open part; in the preamble they
    // are dropped.
    const auto* found = static_cast<const char*>(::memmem(p, end - p, delimiter_.constData(), delimiter_.size()));
    if (found) {
        if (inPart && found > p)
            receiver_.partData(p, found - p);
        delimiterFound();
        return found + delimiter_.size();
    }

    // Hold back a tail that may be the start of a delimiter split across two feeds.
    const qsizetype tailLength = std::min<qsizetype>(delimiter_.size() - 1, end - p);
    const char* dataEnd = end;
    // Only the last carriage return in the tail can start a delimiter, because the delimiter holds
    // just one; the tail is kept back when the bytes from it to the end match the delimiter's
    // start.
    if (const auto* cr = static_cast<const char*>(::memrchr(end - tailLength, '\r', tailLength));
        cr && std::memcmp(cr, delimiter_.constData(), end - cr) == 0)
        dataEnd = cr;
    if (inPart && dataEnd > p)
        receiver_.partData(p, dataEnd - p);
    // Empty when no tail matched, so the next feed scans from its own first byte.
    pending_ = QByteArray(dataEnd, end - dataEnd);
    return end;
}

void MultipartParser::delimiterFound()
{
    // The first delimiter ends the preamble, not a part, so it calls nothing on the receiver.
    if (state_ == State::Body)
        receiver_.partEnded();
    state_ = State::AfterDelimiter;
}

void MultipartParser::readDelimiterLineEnd(char c)
{
    switch (state_) {
    // After a delimiter, two dashes close the body, CRLF opens a part's headers, and spaces or
    // tabs are skipped; any other byte fails the body.
    case State::AfterDelimiter:
        if (c == '-')
            state_ = State::AfterDash;
        else if (c == '\r')
            state_ = State::AfterCarriageReturn;
        else if (!isSpace(c))
            state_ = State::Failed;
        break;
    case State::AfterDash:
        state_ = c == '-' ? State::Done : State::Failed;
        break;
    case State::AfterCarriageReturn:
        if (c == '\n') {
            // The line break just read lets an empty header block end at the first blank line.
            headerBlock_ = "\r\n";
            state_ = State::Headers;
        } else {
            state_ = State::Failed;
        }
        break;
    default:
        break;
    }
}

const char* MultipartParser::readHeaders(const char* p, const char* const end)
{
    const qsizetype before = headerBlock_.size();
    const qsizetype room = maximumHeaderBlock - before;
    const qsizetype taken = std::min<qsizetype>(room, end - p);
    headerBlock_.append(p, taken);
    // The search restarts three bytes before the newly appended data, so that a blank line split
    // across two feeds is still found.
    const qsizetype blankLine = headerBlock_.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
    if (blankLine < 0) {
        // A block that reaches the cap with no blank line fails the body instead of growing
        // further.
        if (headerBlock_.size() >= maximumHeaderBlock)
            state_ = State::Failed;
        return p + taken;
    }
    HttpPart part;
    part.headers
        = parseHeaderLines(QByteArrayView(headerBlock_).sliced(2).first(std::max<qsizetype>(0, blankLine - 2)));
    // The part's file name comes only from the filename parameter of its Content-Disposition
    // header.
    if (const auto disposition = headerValue(part.headers, "Content-Disposition"))
        part.fileName = headerParameter(*disposition, "filename");
    headerBlock_.clear();
    state_ = State::Body;
    receiver_.partBegan(part);
    // Counts only this feed's bytes up to the end of the blank line: with before 2 and a feed `A:
    // b` CRLFCRLF then DATA, blankLine is 6 and 8 bytes are consumed, leaving DATA for the Body
    // scan.
    return p + (blankLine + 4 - before);
}

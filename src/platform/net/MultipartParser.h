#pragma once

#include "platform/net/HttpMessage.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Splits a multipart/form-data body into its parts as the bytes arrive, holding back no more than
// a delimiter's length of a part's bytes, so a body of any size streams through.
// Not libmicrohttpd's post processor (MHD_create_post_processor), which cannot do this job: its
// iterator is handed only a part's field name, file name, Content-Type and transfer encoding, as
// strings ended by NUL (a part's other headers are lost, and a file name holding a NUL comes cut
// short, a different name), and it parses only the body of a live connection, so that no test or
// fuzz target can feed it hostile bytes.
class MultipartParser {
public:
    // The boundary of a "multipart/form-data; boundary=..." content type; none for any other type
    // and for a boundary that is empty, too long or holds anything but printable ASCII.
    [[nodiscard]] static std::optional<QByteArray> boundary(QByteArrayView contentType);

    MultipartParser(QByteArrayView boundary, HttpPartReceiver& receiver);

    void feed(const char* data, qsizetype size);
    // The body is over. True when it reached the closing delimiter; otherwise the part that began
    // last, if any, never ends.
    [[nodiscard]] bool finish();

private:
    enum class State { Preamble, Body, AfterDelimiter, AfterDash, AfterCarriageReturn, Headers, Done, Failed };

    const char* scanForDelimiter(const char* p, const char* end);
    const char* readHeaders(const char* p, const char* end);
    void readDelimiterLineEnd(char c);
    void delimiterFound();

    QByteArray delimiter_;
    HttpPartReceiver& receiver_;
    State state_ = State::Preamble;
    // The start of a possible delimiter at the end of the bytes seen so far.
    QByteArray pending_;
    QByteArray headerBlock_;
};

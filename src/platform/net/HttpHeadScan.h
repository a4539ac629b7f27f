#pragma once

#include "platform/net/HttpMessage.h"

#include <QByteArrayView>

// How far the first bytes of a connection go towards a request head that every reader reads the
// same way (RFC 9112 sections 2 to 5, RFC 9110 section 5): a request line of a token method, a
// target without spaces or control characters and an HTTP/1 version; header lines of a token name,
// a colon and a value without control characters but the tab (no NUL, no CR, no line folded onto
// the next); lines ended by CRLF or LF alone; each Content-Length a plain decimal number; chunked
// the only transfer coding, once, from HTTP/1.1 on; and a head that isUnambiguousHead accepts. A head is refused as
// soon as its bytes so far cannot begin one.
enum class HeadScan {
    Incomplete, // no fault yet, and no empty line ending the head
    Complete, // a whole, sound head, up to and with its empty line
    Refused,
};

// A framing header's value is read as the library reads it: spaces and tabs before it dropped,
// those after it kept (and so refused). `read`, when given, receives a Complete head's version and
// headers as read, and `length` its length in bytes.
[[nodiscard]] HeadScan scanRequestHead(QByteArrayView bytes, HttpRequest* read = nullptr, qsizetype* length = nullptr);

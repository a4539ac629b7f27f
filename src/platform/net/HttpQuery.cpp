/*
 * Splits a request target's query into raw name and value pairs and finds the first pair of a
 * given name. It also turns percent-escaped bytes into strict UTF-8 text. queryItems and
 * firstQueryValue keep the bytes exactly as written. percentDecoded turns one raw piece into text,
 * and it fails instead of guessing when an escape or the UTF-8 is bad.
 */
#include "platform/net/HttpQuery.h"

#include <QStringDecoder>

QList<HttpQueryItem> queryItems(QByteArrayView requestTarget)
{
    QList<HttpQueryItem> items;
    // Everything after the first "?" is the query; a target without one has no items.
    const qsizetype question = requestTarget.indexOf('?');
    if (question < 0)
        return items;
    QByteArrayView rest = requestTarget.sliced(question + 1);
    // "a=1&&b" gives the pieces "a=1", "" and "b": the empty one is skipped, leaving (a, 1) and
    // (b, "").
    while (!rest.isEmpty()) {
        const qsizetype ampersand = rest.indexOf('&');
        const QByteArrayView piece = ampersand < 0 ? rest : rest.first(ampersand);
        rest = ampersand < 0 ? QByteArrayView() : rest.sliced(ampersand + 1);
        if (piece.isEmpty())
            continue;
        // Only the first "=" splits a piece: "x=1=2" has the name "x" and the value "1=2".
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0)
            items.append(HttpQueryItem { piece.toByteArray(), QByteArray() });
        else
            items.append(HttpQueryItem { piece.first(equals).toByteArray(), piece.sliced(equals + 1).toByteArray() });
    }
    return items;
}

std::optional<QByteArray> firstQueryValue(const QList<HttpQueryItem>& items, QByteArrayView name)
{
    for (const HttpQueryItem& item : items) {
        // The names are compared as raw bytes, case and escapes included, so "%61" does not match
        // "a".
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
}

namespace {
// -1 marks a character that is not a hex digit, which percentDecoded refuses.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<QString> percentDecoded(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.append(text[i]);
            continue;
        }
        // An escape needs two characters after the "%": in "a%4" (size 3) the "%" is at 1, and 3
        // >= 3 refuses it.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%4F" gives 4 * 16 + 15 = 79.
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return strictUtf8(bytes);
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // A leading byte order mark is kept: it is part of the name.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // An error here refuses the whole text, where the plain decoder would put replacement
    // characters instead.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

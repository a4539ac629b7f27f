/*
 * Builds form-encoded text and reads single values of it; the percent-decoding itself is left to
 * percentDecoded.
 */
#include "platform/net/FormEncoding.h"

#include "platform/net/HttpQuery.h"

#include <QUrl>

QByteArray formEncoded(const QList<std::pair<QString, QString>>& pairs)
{
    QByteArrayList encoded;
    for (const auto& [name, value] : pairs)
        encoded << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return encoded.join('&');
}

std::optional<QString> formDecoded(QByteArrayView value)
{
    // "+" becomes a space before decoding, so an escaped %2B still yields a literal plus.
    return percentDecoded(value.toByteArray().replace('+', ' '));
}

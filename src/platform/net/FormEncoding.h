#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Name=value pairs joined by "&" for a query or a form body. Everything but the unreserved
// characters is percent-encoded, so that a "+" or "/" in a value arrives as itself.
[[nodiscard]] QByteArray formEncoded(const QList<std::pair<QString, QString>>& pairs);

// A value of a form-encoded query or body as written: "+" is a space, then percent-escapes are
// decoded as UTF-8. None when an escape or the UTF-8 is broken.
[[nodiscard]] std::optional<QString> formDecoded(QByteArrayView value);

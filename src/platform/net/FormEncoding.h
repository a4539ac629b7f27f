#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Name=value pairs joined by "&" for a query or a form body. Everything but the unreserved
// characters is percent-encoded, so that a "+" or "/" in a value arrives as itself.
[[nodiscard]] QByteArray formEncoded(const QList<std::pair<QString, QString>>& pairs);

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// One query parameter exactly as written in the request target: percent-escapes and "+" untouched.
struct HttpQueryItem {
    QByteArray name;
    QByteArray value;

    friend bool operator==(const HttpQueryItem&, const HttpQueryItem&) = default;
};

// The query of a request target as (name, value) pairs in order. A parameter without "=" has the
// value "", and empty pieces between "&" are no parameters.
[[nodiscard]] QList<HttpQueryItem> queryItems(QByteArrayView requestTarget);

// The value of the first parameter called `name`.
[[nodiscard]] std::optional<QByteArray> firstQueryValue(const QList<HttpQueryItem>& items, QByteArrayView name);

// Replaces each %XX escape by its byte ("+" stays "+") and reads the result as UTF-8. None when a
// "%" is not followed by two hex digits or the bytes are not valid UTF-8.
[[nodiscard]] std::optional<QString> percentDecoded(QByteArrayView text);

// Strict UTF-8: none for invalid sequences instead of replacement characters.
[[nodiscard]] std::optional<QString> strictUtf8(QByteArrayView bytes);

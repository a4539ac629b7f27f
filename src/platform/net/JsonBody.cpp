/*
 * Parses a request body as JSON and accepts only a top-level object; parse errors, arrays and
 * scalars all give none.
 */
#include "platform/net/JsonBody.h"

#include <QJsonDocument>

std::optional<QJsonObject> jsonObject(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

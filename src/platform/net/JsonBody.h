#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// The body as a JSON object; none when it is not valid JSON or not an object.
[[nodiscard]] std::optional<QJsonObject> jsonObject(const QByteArray& body);

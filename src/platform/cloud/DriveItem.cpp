/*
 * Decodes a Graph children page from JSON through helpers that each throw a DecodingFailure
 * carrying the text to show. decodeDriveChildrenPage catches that failure, so the first bad key
 * fails the whole page. Required keys must be present and non-null, optional keys read as absent
 * when missing or null, and numbers must be whole and within range. Also turns an HTTP status into
 * the listing's error text.
 */
#include "platform/cloud/DriveItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {
const QString missing = QStringLiteral("The data couldn’t be read because it is missing.");
const QString wrongFormat = QStringLiteral("The data couldn’t be read because it isn’t in the correct format.");

// A failed key ends the decoding with its text.
struct DecodingFailure {
    QString text;
};

QJsonValue required(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        throw DecodingFailure { missing };
    return value;
}

QString text(const QJsonValue& value)
{
    if (!value.isString())
        throw DecodingFailure { wrongFormat };
    return value.toString();
}

QJsonObject object(const QJsonValue& value)
{
    if (!value.isObject())
        throw DecodingFailure { wrongFormat };
    return value.toObject();
}

// A whole number within `limit` either way.
qint64 whole(const QJsonValue& value, double limit)
{
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || std::abs(number) > limit)
        throw DecodingFailure { wrongFormat };
    return qint64(number);
}

int integer(const QJsonValue& value)
{
    return int(whole(value, std::numeric_limits<int>::max()));
}

// Graph's Int64, which JSON carries exactly up to 2^53.
qint64 int64(const QJsonValue& value)
{
    // The limit is 2^53, past which a double no longer holds every whole number.
    return whole(value, 9007199254740992.0);
}

// An optional key: absent or null gives none.
template <class T, class Decode> std::optional<T> optional(const QJsonObject& from, const QString& key, Decode decode)
{
    const QJsonValue value = from.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return decode(value);
}

DriveItem item(const QJsonObject& json)
{
    DriveItem item;
    item.id = text(required(json, QStringLiteral("id")));
    item.name = text(required(json, QStringLiteral("name")));
    // A folder facet without childCount still marks a folder, while a facet that is not an object
    // fails the page.
    item.folder = optional<DriveItem::FolderFacet>(json, QStringLiteral("folder"), [](const QJsonValue& v) {
        return DriveItem::FolderFacet { optional<int>(object(v), QStringLiteral("childCount"), integer) };
    });
    item.file = optional<DriveItem::FileFacet>(json, QStringLiteral("file"), [](const QJsonValue& v) {
        return DriveItem::FileFacet { optional<QString>(object(v), QStringLiteral("mimeType"), text) };
    });
    item.downloadURL = optional<QString>(json, QStringLiteral("@microsoft.graph.downloadUrl"), text);
    item.size = optional<qint64>(json, QStringLiteral("size"), int64);
    return item;
}
} // namespace

std::variant<DriveChildrenPage, QString> decodeDriveChildrenPage(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Unparseable text and a top-level array both give the wrong-format text.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return wrongFormat;
    try {
        const QJsonObject json = document.object();
        DriveChildrenPage page;
        const QJsonValue items = required(json, QStringLiteral("value"));
        if (!items.isArray())
            throw DecodingFailure { wrongFormat };
        for (const QJsonValue& value : items.toArray())
            page.value.append(item(object(value)));
        page.nextLink = optional<QString>(json, QStringLiteral("@odata.nextLink"), text);
        return page;
    } catch (const DecodingFailure& failure) {
        return failure.text;
    }
}

QString oneDriveErrorText(int status)
{
    // Both 401 and 403 ask the user to sign in again; any other status, 500 for example, gives the
    // general text with that number.
    if (status == 401 || status == 403)
        return oneDriveAccessDeniedText;
    return QStringLiteral("OneDrive returned an error (HTTP ") + QString::number(status)
        + QStringLiteral("). Please try again later.");
}

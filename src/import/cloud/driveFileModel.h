#pragma once

#include <QJsonObject>

#include <optional>

// One entry of a Google Drive folder listing: the Drive file resource as the REST API delivers
// it (id, name, mimeType, size, ...).
class driveFileModel {
public:
    explicit driveFileModel(std::optional<QJsonObject> resource, std::optional<qint64> count = std::nullopt)
        : fileCount(count)
        , file(std::move(resource))
    { }

    std::optional<qint64> fileCount;
    std::optional<QJsonObject> file;
};

#pragma once

#include <QJsonObject>

#include <optional>

// One entry of a Google Drive folder listing: the Drive file resource as the REST API delivers
// it (id, name, mimeType, size, ...).
class driveFileModel {
public:
    explicit driveFileModel(std::optional<QJsonObject> file, std::optional<qint64> fileCount = std::nullopt)
        : fileCount(fileCount)
        , file(std::move(file))
    { }

    std::optional<qint64> fileCount;
    std::optional<QJsonObject> file;
};

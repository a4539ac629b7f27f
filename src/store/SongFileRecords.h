#pragma once

#include "platform/core/FileAttributes.h"
#include "store/songInfoModel.h"

#include <QList>
#include <QString>
#include <QThread>

#include <optional>

// A song file as a scan found it, with its attributes when the scan read them.
struct SongFile {
    QString path;
    std::optional<FileAttributes> attributes;
};

// The records of `files`, in their order, as songInfoModel::init would make them one by one. The
// files the shared metadata cache does not hold are read on up to `threadCount` threads at once
// (FFmpeg's set-up of each file is most of a first scan), and kept in the cache in the files'
// order, so the cache ends as a one-by-one scan leaves it. Blocking; any thread.
[[nodiscard]] QList<songInfoModel> songInfoModelsOf(
    const QList<SongFile>& files, int threadCount = QThread::idealThreadCount());

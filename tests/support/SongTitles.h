#pragma once

#include "store/songInfoModel.h"

#include <QStringList>

// The songs' file names in list order; "<none>" for a record without one.
inline QStringList titles(const QList<songInfoModel>& songs)
{
    QStringList names;
    for (const songInfoModel& song : songs)
        names.append(song.songTitle.value_or(QStringLiteral("<none>")));
    return names;
}

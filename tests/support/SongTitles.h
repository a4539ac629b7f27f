#pragma once

#include "store/songInfoModel.h"

#include <QStringList>

// The songs' file names in list order (of a list or a queue); "<none>" for a record without one.
template <typename Songs> QStringList titles(const Songs& songs)
{
    QStringList names;
    for (const songInfoModel& song : songs)
        names.append(song.songTitle.value_or(QStringLiteral("<none>")));
    return names;
}

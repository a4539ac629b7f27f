#pragma once

#include "store/songInfoModel.h"

#include <QList>
#include <QUuid>

// The songs for which the add-to-playlist sheet is opened; each target is a new presentation.
struct PlaylistTarget {
    explicit PlaylistTarget(QList<songInfoModel> songs)
        : songs(std::move(songs))
    { }

    QUuid id = QUuid::createUuid();
    QList<songInfoModel> songs;
};

#pragma once

#include "store/songInfoModel.h"

#include <QList>
#include <QMetaType>
#include <QUuid>

// The songs for which the add-to-playlist sheet is opened; each target is a new presentation.
// QML passes it on as an opaque value from the screen that made it to the sheet.
struct PlaylistTarget {
    Q_GADGET
public:
    explicit PlaylistTarget(QList<songInfoModel> chosenSongs)
        : songs(std::move(chosenSongs))
    { }

    QUuid id = QUuid::createUuid();
    QList<songInfoModel> songs;
};

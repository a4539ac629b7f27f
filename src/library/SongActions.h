#pragma once

#include "store/songInfoModel.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Where a stored song name (a file name) lies in the store: directly in Transfer when it is
// there, else the first match at any depth.
[[nodiscard]] std::optional<QString> locateSongFile(const QString& name);

// Removes the songs' files, then forgets the names whose last file is gone from the store:
// a failed removal, or a file of the same name in another folder, keeps the favourite and the
// playlist entries of that name. Blocking (one transaction for all the names); the screens run it
// off the main thread. Answers the songs whose files are gone.
QList<songInfoModel> deleteSongs(const QList<songInfoModel>& songs);

// True when the song was added; false without a file name, when already a favourite, or when
// the insert failed.
bool addToFavorites(const songInfoModel& song);

// The songs whose file name is in the selection, in list order. Same-named files go together.
[[nodiscard]] QList<songInfoModel> selectedSongs(const QList<songInfoModel>& songs, const QSet<QString>& selection);

#pragma once

#include "store/Database.h"
#include "store/songInfoModel.h"

#include <QStringList>

// Song names stored in a table column "name", in row order; rows without text are skipped and
// a failed query gives none.
[[nodiscard]] QStringList storedSongNames(Database& database, const char* query, const std::vector<SqlValue>& values);

// One record per name whose file is found in the store, in name order. Runs off the main thread.
[[nodiscard]] QList<songInfoModel> songsForStoredNames(const QStringList& names);

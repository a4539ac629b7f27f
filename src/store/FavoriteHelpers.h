#pragma once

#include "store/Database.h"

#include <QString>

// Favourites are keyed by song file name. Each helper but favoriteRowExists opens and closes
// the connection it is given; failures are printed and answered as "not a favourite".
[[nodiscard]] bool isFavorite(const QString& name, Database& database);
[[nodiscard]] bool favoriteRowExists(const QString& name, Database& database);
bool addFavorite(const QString& name, Database& database);
void removeFavorite(const QString& name, Database& database);
bool toggleFavorite(const QString& name, Database& database);

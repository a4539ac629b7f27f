/*
 * Reads and changes the favourites table through a Database. favoriteRowExists queries a
 * connection that is already open. The other helpers run it, an insert or a delete between open()
 * and close(). A favourite is simply a row with that name, so addFavorite checks for one before
 * inserting, and toggleFavorite returns the state it leaves behind.
 */
#include "store/FavoriteHelpers.h"

#include "platform/core/Console.h"
#include "store/Statements.h"

bool favoriteRowExists(const QString& name, Database& database)
{
    auto result = database.executeQuery(Statements::selectFavoriteNamed, { name });
    if (!result) {
        Console::print(database.lastErrorMessage());
        return false;
    }
    // True when the query yields at least one row; the row itself is not read.
    return result->next();
}

bool isFavorite(const QString& name, Database& database)
{
    // If open() fails, prepare() reports the closed connection and the name reads as not a
    // favourite.
    database.open();
    const bool exists = favoriteRowExists(name, database);
    database.close();
    return exists;
}

bool addFavorite(const QString& name, Database& database)
{
    database.open();
    bool inserted = false;
    if (!favoriteRowExists(name, database)) {
        inserted = database.executeUpdate(Statements::insertFavorite, { name });
        if (!inserted)
            Console::print(QStringLiteral("failed: ") + database.lastErrorMessage());
    }
    database.close();
    // Also false when the name was already a favourite.
    return inserted;
}

void removeFavorite(const QString& name, Database& database)
{
    database.open();
    if (!database.executeUpdate(Statements::deleteFavoriteNamed, { name }))
        Console::print(database.lastErrorMessage());
    database.close();
}

bool toggleFavorite(const QString& name, Database& database)
{
    database.open();
    bool favorite = false;
    if (favoriteRowExists(name, database)) {
        // A failed delete leaves the row in place, so the song stays a favourite and true is
        // returned.
        favorite = !database.executeUpdate(Statements::deleteFavoriteNamed, { name });
        if (favorite)
            Console::print(database.lastErrorMessage());
    } else {
        favorite = database.executeUpdate(Statements::insertFavorite, { name });
        if (!favorite)
            Console::print(QStringLiteral("failed: ") + database.lastErrorMessage());
    }
    database.close();
    return favorite;
}

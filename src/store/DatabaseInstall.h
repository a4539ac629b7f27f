#pragma once

#include <QString>

#include <chrono>
#include <optional>

inline constexpr const char* databaseFileName = "DB_Tunevale.db";
inline const QString databaseResourcePath = QStringLiteral(":/database/DB_Tunevale.db");

// How long the install waits for another program's lock on the file before using it unchecked.
inline constexpr std::chrono::milliseconds databaseBusyTimeout { 2000 };

// Puts the shipped database into `documentsDirectory` and answers its path (none without a documents
// directory). A file already there is the user's: it is kept, with any missing table added, unless it
// is empty or not a database, in which case it is moved aside and replaced. A recreated Playlists
// table numbers new playlists above every id that rows of Songs still name. Prints what it found or
// what went wrong.
std::optional<QString> installDatabaseFile(const std::optional<QString>& documentsDirectory,
    const QString& resourcePath = databaseResourcePath, std::chrono::milliseconds busyTimeout = databaseBusyTimeout);

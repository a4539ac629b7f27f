#pragma once

#include <QString>

#include <optional>

inline constexpr const char* databaseFileName = "DB_Tunevale.db";
inline const QString databaseResourcePath = QStringLiteral(":/database/DB_Tunevale.db");

// Puts the shipped database into `documentsDirectory` unless a usable one is there, and answers
// its path (none without a documents directory). Prints what it found or what went wrong.
std::optional<QString> installDatabaseFile(
    const std::optional<QString>& documentsDirectory, const QString& resourcePath = databaseResourcePath);

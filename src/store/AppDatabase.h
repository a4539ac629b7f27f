#pragma once

#include "store/Database.h"

#include <QString>

#include <optional>

// The app's database file, as the launch installs it. Until then, and after it is set to none,
// connections open an empty in-memory database.
void setAppDatabasePath(std::optional<QString> path);

// Connections on the app's database file.
[[nodiscard]] Database newAppDatabaseConnection();

// A connection made at first use and kept for its owner's life; open only during an operation.
class KeptAppDatabaseConnection {
public:
    Database& get();

private:
    std::optional<Database> database_;
};

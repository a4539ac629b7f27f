#pragma once

#include "store/Database.h"

#include <optional>

// Connections on the app's database file, read through sharedAppDelegate as every screen does.
[[nodiscard]] Database newAppDatabaseConnection();

// A connection made at first use and kept for its owner's life; open only during an operation.
class KeptAppDatabaseConnection {
public:
    Database& get();

private:
    std::optional<Database> database_;
};

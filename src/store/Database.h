#pragma once

#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

// A value bound to one "?" placeholder: NULL, an integer or text.
using SqlValue = std::variant<std::monostate, qint64, QString>;

// A NULL for a missing id, the integer otherwise.
[[nodiscard]] inline SqlValue sqlValue(std::optional<qint64> id)
{
    return id ? SqlValue(*id) : SqlValue();
}

class ResultSet {
public:
    explicit ResultSet(std::unique_ptr<SQLite::Statement> statement);

    // Steps to the next row; false at the end or when stepping fails.
    bool next();
    // A column of the current row by name; NULL or an unknown column reads as absent.
    [[nodiscard]] std::optional<QString> stringForColumn(const char* name) const;
    [[nodiscard]] qint64 longForColumn(const char* name) const;

private:
    std::unique_ptr<SQLite::Statement> statement_;
};

// A connection on one file, opened and closed explicitly. Without a path it opens an empty
// in-memory database. Failures are kept in lastErrorMessage() and answered as empty results.
class Database {
public:
    explicit Database(std::optional<QString> path);

    bool open();
    void close();
    [[nodiscard]] bool isOpen() const { return connection_ != nullptr; }

    std::optional<ResultSet> executeQuery(const char* sql, const std::vector<SqlValue>& values = {});
    bool executeUpdate(const char* sql, const std::vector<SqlValue>& values = {});

    [[nodiscard]] QString lastErrorMessage() const { return lastError_; }

private:
    std::unique_ptr<SQLite::Statement> prepare(const char* sql, const std::vector<SqlValue>& values);

    std::optional<QString> path_;
    std::unique_ptr<SQLite::Database> connection_;
    QString lastError_;
};

/*
 * Wraps SQLiteCpp so that no SQLite exception leaves these methods. Database opens one connection,
 * binds values to prepared statements and records each failure in lastError_. ResultSet owns a
 * prepared statement and reads its rows by column name. executeQuery hands the prepared statement
 * to a ResultSet, which steps it later, while executeUpdate runs it at once. open() must come
 * first, since prepare refuses to work without a connection.
 */
#include "store/Database.h"

#include <SQLiteCpp/Exception.h>

ResultSet::ResultSet(std::unique_ptr<SQLite::Statement> statement)
    : statement_(std::move(statement))
{ }

bool ResultSet::next()
{
    try {
        // A failed step reads the same as the end of the rows, so a caller sees fewer rows rather
        // than an error.
        return statement_->executeStep();
    } catch (const SQLite::Exception&) {
        return false;
    }
}

std::optional<QString> ResultSet::stringForColumn(const char* name) const
{
    try {
        const SQLite::Column column = statement_->getColumn(name);
        if (column.isNull())
            return std::nullopt;
        return QString::fromUtf8(column.getText());
    } catch (const SQLite::Exception&) {
        return std::nullopt;
    }
}

qint64 ResultSet::longForColumn(const char* name) const
{
    try {
        // An unknown column reads 0.
        return statement_->getColumn(name).getInt64();
    } catch (const SQLite::Exception&) {
        return 0;
    }
}

Database::Database(std::optional<QString> path)
    : path_(std::move(path))
{ }

bool Database::open()
{
    // Calling open() again keeps the existing connection and succeeds.
    if (connection_)
        return true;
    try {
        // Without a path, each open() after a close() starts an empty in-memory database, since
        // that data lives only as long as its connection.
        const std::string file = path_ ? path_->toStdString() : std::string(":memory:");
        connection_ = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Playlist songs go with their playlist; SQLite leaves this off per connection.
        connection_->exec("PRAGMA foreign_keys = ON");
        return true;
    } catch (const SQLite::Exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        connection_.reset();
        return false;
    }
}

void Database::close()
{
    connection_.reset();
}

std::unique_ptr<SQLite::Statement> Database::prepare(const char* sql, const std::vector<SqlValue>& values)
{
    if (!connection_) {
        lastError_ = QStringLiteral("The database is not open.");
        return nullptr;
    }
    try {
        auto statement = std::make_unique<SQLite::Statement>(*connection_, sql);
        // SQLite numbers placeholders from 1, and values bind in order: two values fill the first
        // and second "?".
        int index = 1;
        for (const SqlValue& value : values) {
            if (const auto* number = std::get_if<qint64>(&value))
                statement->bind(index, static_cast<int64_t>(*number));
            else if (const auto* text = std::get_if<QString>(&value))
                statement->bind(index, text->toStdString());
            else
                statement->bind(index);
            ++index;
        }
        return statement;
    } catch (const SQLite::Exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        return nullptr;
    }
}

std::optional<ResultSet> Database::executeQuery(const char* sql, const std::vector<SqlValue>& values)
{
    auto statement = prepare(sql, values);
    if (!statement)
        return std::nullopt;
    return ResultSet(std::move(statement));
}

bool Database::executeUpdate(const char* sql, const std::vector<SqlValue>& values)
{
    auto statement = prepare(sql, values);
    if (!statement)
        return false;
    try {
        statement->exec();
        return true;
    } catch (const SQLite::Exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        return false;
    }
}

#include "store/DatabaseInstall.h"

#include "platform/core/Clock.h"
#include "platform/core/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <sqlite3.h>

namespace {
const char* const tableNames[] = { "Playlists", "Songs", "Favorite" };

QString fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

// A recreated Playlists table would count its ids from 1 again, while rows of Songs may still name
// the lost playlists' ids, and a new playlist would show their songs. Its ids go on above every id
// that Songs names instead; those rows stay as they are. Dropping the table took its own entry in
// sqlite_sequence with it.
void continuePlaylistIds(SQLite::Database& db)
{
    db.exec("INSERT INTO sqlite_sequence (name, seq) "
            "SELECT 'Playlists', MAX(playlistsId) FROM Songs WHERE typeof(playlistsId) = 'integer'");
}

// Runs the shipped database's CREATE statement of each of `missing` on `db`, in the order the
// shipped database made them.
void createTables(SQLite::Database& db, const QStringList& missing, const QString& resourcePath)
{
    QFile resource(resourcePath);
    if (!resource.open(QIODevice::ReadOnly))
        throw SQLite::Exception(resource.errorString().toStdString());
    QByteArray image = resource.readAll();
    SQLite::Database shipped(":memory:", SQLite::OPEN_READWRITE);
    const int result = sqlite3_deserialize(shipped.getHandle(), "main", reinterpret_cast<unsigned char*>(image.data()),
        image.size(), image.size(), SQLITE_DESERIALIZE_READONLY);
    if (result != SQLITE_OK)
        throw SQLite::Exception(shipped.getHandle(), result);

    SQLite::Statement statements(shipped, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    SQLite::Transaction transaction(db);
    while (statements.executeStep()) {
        if (missing.contains(QString::fromStdString(statements.getColumn(0).getString())))
            db.exec(statements.getColumn(1).getString());
    }
    if (missing.contains(QStringLiteral("Playlists")))
        continuePlaylistIds(db);
    transaction.commit();
}

struct Inspection {
    bool unusable = false; // empty, or not a database at all
    QString note; // printed after the found line when the file is kept
};

// Reads the file with a read-write connection, so that SQLite rolls back a transaction that a
// killed process left behind (a read-only one cannot, and fails), and creates any missing table.
Inspection inspect(const QString& path, const QString& resourcePath, std::chrono::milliseconds busyTimeout)
{
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE, int(busyTimeout.count()));
        if (db.execAndGet("PRAGMA page_count").getInt() == 0)
            return { .unusable = true };
        QStringList missing;
        for (const char* table : tableNames) {
            if (!db.tableExists(table))
                missing.append(QString::fromLatin1(table));
        }
        if (missing.isEmpty())
            return {};
        createTables(db, missing, resourcePath);
        return { .note = QStringLiteral("Created the missing tables: ") + missing.join(QStringLiteral(", ")) };
    } catch (const SQLite::Exception& e) {
        if (e.getErrorCode() == SQLITE_NOTADB)
            return { .unusable = true };
        // Locked, unreadable or the like: the user's data may well be intact, so nothing is replaced.
        return { .note = QStringLiteral("Using the database file as it is: ") + QString::fromUtf8(e.what()) };
    }
}

// Renames the file to "<name>.broken-<time>" beside it, so its bytes stay for whoever can recover them.
bool moveAside(const QString& path)
{
    const QString broken
        = path + QStringLiteral(".broken-") + Clock::shared().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile file(path);
    if (!file.rename(broken)) {
        Console::print(QStringLiteral("Unable to move the unusable database file aside: ") + file.errorString());
        return false;
    }
    Console::print(QStringLiteral("Moved the unusable database file to path: ") + fileUrl(broken));
    return true;
}

bool copyResource(const QString& resourcePath, const QString& target, QString& error)
{
    QFile source(resourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    // Written aside and renamed into place, so a failed copy never leaves a partial file.
    // The app's alone (SQLite gives its journals the same mode), whatever the resource's mode.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || out.write(source.readAll()) < 0 || !out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}
} // namespace

std::optional<QString> installDatabaseFile(const std::optional<QString>& documentsDirectory,
    const QString& resourcePath, std::chrono::milliseconds busyTimeout)
{
    if (!documentsDirectory)
        return std::nullopt;
    const QString path = QDir(*documentsDirectory).filePath(QString::fromLatin1(databaseFileName));
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        const Inspection inspection = inspect(path, resourcePath, busyTimeout);
        if (!inspection.unusable) {
            Console::print(QStringLiteral("Database file found at path: ") + fileUrl(path));
            if (!inspection.note.isEmpty())
                Console::print(inspection.note);
            return path;
        }
    }
    if (!QFileInfo::exists(resourcePath)) {
        Console::print(QStringLiteral("Uh oh - DB_Tunevale.db is not in the app bundle"));
        return path;
    }
    if (exists && !moveAside(path))
        return path;
    QString error;
    if (!copyResource(resourcePath, path, error))
        Console::print(QStringLiteral("Unable to copy foo.db: ") + error);
    return path;
}

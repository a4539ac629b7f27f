#include "store/DatabaseInstall.h"

#include "platform/core/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

namespace {
// A file left by an earlier failed install (empty, or not a database) holds none of our tables;
// it is replaced. A file with any of them is the user's and is used as it is.
bool holdsAnyTable(const QString& path)
{
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db,
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
            "name IN ('Playlists', 'Songs', 'Favorite')");
        return query.executeStep() && query.getColumn(0).getInt() > 0;
    } catch (const SQLite::Exception&) {
        return false;
    }
}

bool copyResource(const QString& resourcePath, const QString& target, QString& error)
{
    QFile source(resourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    // Written aside and renamed into place, so a failed copy never leaves a partial file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0 || !out.commit()) {
        error = out.errorString();
        return false;
    }
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}
} // namespace

std::optional<QString> installDatabaseFile(
    const std::optional<QString>& documentsDirectory, const QString& resourcePath)
{
    if (!documentsDirectory)
        return std::nullopt;
    const QString path = QDir(*documentsDirectory).filePath(QString::fromLatin1(databaseFileName));
    const bool exists = QFileInfo::exists(path);
    if (exists && holdsAnyTable(path)) {
        Console::print(QStringLiteral("Database file found at path: ") + QUrl::fromLocalFile(path).toString());
        return path;
    }
    if (!QFileInfo::exists(resourcePath)) {
        Console::print(QStringLiteral("Uh oh - DB_Tunevale.db is not in the app bundle"));
        return path;
    }
    QString error;
    if (!copyResource(resourcePath, path, error))
        Console::print(QStringLiteral("Unable to copy foo.db: ") + error);
    return path;
}

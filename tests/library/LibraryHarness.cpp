/*
 * Implements the harness that QML tests drive. It resolves the transfer folder, writes tagged
 * audio or empty files into it, and runs SQL against the app's global database, opening a
 * short-lived Database connection for each call. Arguments arriving from QML as QVariants are
 * converted to SqlValues by sqlValues. reset clears the files, the Favorite, Songs and Playlists
 * tables and the first-open flag together, so each test starts from the same state.
 */
#include "LibraryHarness.h"

#include "generator/AudioFixture.h"
#include "platform/core/UserDefaults.h"
#include "store/Database.h"
#include "store/TransferFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Maps a null variant to a default SqlValue and a string to text; everything else, numbers and
// booleans included, becomes a 64-bit integer.
std::vector<SqlValue> sqlValues(const QVariantList& values)
{
    std::vector<SqlValue> result;
    for (const QVariant& value : values) {
        if (value.isNull())
            result.emplace_back();
        else if (value.typeId() == QMetaType::QString)
            result.emplace_back(value.toString());
        else
            result.emplace_back(value.toLongLong());
    }
    return result;
}
} // namespace

// Sets the flag from construction, so loads in the tests do not copy the sample songs.
LibraryHarness::LibraryHarness()
{
    setFirstTimeOpen(true);
}

LibraryHarness::~LibraryHarness() = default;

// An unset transfer path yields an empty string rather than failing.
QString LibraryHarness::transfer() const
{
    return FileManager::transferFolderPath().value_or(QString());
}

void LibraryHarness::reset()
{
    // Removing and recreating the folder clears leftover files, including those in subfolders,
    // before the next test.
    QDir(transfer()).removeRecursively();
    QDir().mkpath(transfer());
    // The table names come from this fixed list, so arg only ever builds these three statements.
    for (const char* table : { "Favorite", "Songs", "Playlists" })
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Restores the flag in case a test cleared it.
    setFirstTimeOpen(true);
}

// Creates the parent folders first; a write error is only logged, and the path is returned either
// way.
QString LibraryHarness::writeSong(const QString& relative, const QVariantMap& tags, const QString& cover)
{
    const QString path = QDir(transfer()).filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    AudioFixture fixture;
    for (auto it = tags.begin(); it != tags.end(); ++it)
        fixture.tags.append({ it.key(), it.value().toString() });
    // The artwork is a 240 by 240 square of the named colour.
    if (!cover.isEmpty())
        fixture.pictures.append(solidPicture(QSize(240, 240), QColor(cover)));
    if (const QString error = writeAudioFixture(path, fixture); !error.isEmpty())
        qWarning("Cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

QString LibraryHarness::touch(const QString& relative)
{
    const QString path = QDir(transfer()).filePath(relative);
    if (!writeTestFile(path))
        qWarning("Cannot write %s", qPrintable(path));
    return path;
}

bool LibraryHarness::exists(const QString& relative) const
{
    return QFileInfo::exists(QDir(transfer()).filePath(relative));
}

// On failure it logs the SQLite message and returns false; the connection is closed before
// returning in both cases.
bool LibraryHarness::exec(const QString& sql, const QVariantList& values)
{
    Database database(home_.globalDbPath());
    database.open();
    const bool done = database.executeUpdate(sql.toUtf8().constData(), sqlValues(values));
    if (!done)
        qWarning("%s: %s", qPrintable(sql), qPrintable(database.lastErrorMessage()));
    database.close();
    return done;
}

// A failed query gives an empty list, and a null value in the column becomes an empty string.
QStringList LibraryHarness::query(const QString& sql, const QVariantList& values) const
{
    Database database(home_.globalDbPath());
    database.open();
    QStringList rows;
    // The statements name their column "value".
    if (auto result = database.executeQuery(sql.toUtf8().constData(), sqlValues(values))) {
        while (result->next())
            rows.append(result->stringForColumn("value").value_or(QString()));
    }
    database.close();
    return rows;
}

void LibraryHarness::setFirstTimeOpen(bool value)
{
    UserDefaults::standard().setValue(QStringLiteral("FirstTimeOpen"), value);
}

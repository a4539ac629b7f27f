/*
 * Exercises installDatabaseFile, which places the bundled database in a documents folder and
 * reports what it finds there through the console. Test files are prepared with SQLiteCpp
 * connections: seeded copies of the shipped file, damaged or partial ones, ones held under another
 * connection's exclusive lock, and one written by forked processes that are killed at random
 * moments. Each case then checks the console lines and the rows left in the three tables. It also
 * checks whether the found file was kept or moved aside, under a name that FixedClock's manual
 * clock makes predictable.
 */
#include "store/DatabaseInstall.h"

#include "platform/core/Clock.h"
#include "store/Statements.h"
#include "support/ConsoleCapture.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// True when the file opens with all three tables the app uses.
bool hasTables(const QString& path)
{
    SQLite::Database db(path.toStdString());
    return db.tableExists("Playlists") && db.tableExists("Songs") && db.tableExists("Favorite");
}

// Answers an empty array when the file cannot be opened, which also matches a zero-byte file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

// A playlist named `name` holding the song of that name, which is also a favourite.
void addPlaylistWithFavorite(SQLite::Database& db, const std::string& name)
{
    SQLite::Statement playlist(db, Statements::insertPlaylist);
    playlist.bind(1, name);
    playlist.exec();
    SQLite::Statement song(db, Statements::insertSongIntoPlaylist);
    song.bind(1, name);
    // The last inserted row is the playlist just added, so the song is linked to it by its id.
    song.bind(2, db.getLastInsertRowid());
    song.exec();
    SQLite::Statement favorite(db, Statements::insertFavorite);
    favorite.bind(1, name);
    favorite.exec();
}

// A copy of the shipped database holding playlist "Road" with song "Road", which is also a favourite.
void writeSeededDatabase(const QString& path)
{
    // Starts from the same bytes the install copies, read from databaseResourcePath.
    ASSERT_TRUE(writeTestFile(path, readBytes(databaseResourcePath)));
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    addPlaylistWithFavorite(db, "Road");
}

// Every row of the three tables that the file holds, as "<table> <name>".
QStringList rowsOf(const QString& path)
{
    QStringList rows;
    SQLite::Database db(path.toStdString());
    for (const char* table : { "Favorite", "Playlists", "Songs" }) {
        // A missing table adds no rows rather than failing the query.
        if (!db.tableExists(table))
            continue;
        // Rows are sorted by name within each table, and tables come in the fixed order above, so
        // lists compare exactly.
        SQLite::Statement query(db, std::string("select name from ") + table + " order by name");
        while (query.executeStep())
            rows.append(QString::fromLatin1(table) + ' ' + QString::fromStdString(query.getColumn(0).getString()));
    }
    return rows;
}

// Holds another connection's exclusive lock on `path` from now until `holdFor` has passed (or, without
// it, until the answer is released).
std::shared_ptr<void> lockDatabase(const QString& path, std::optional<std::chrono::milliseconds> holdFor)
{
    // Without a duration, the lock lasts as long as the returned connection, which keeps its
    // transaction open.
    if (!holdFor) {
        auto holder = std::make_shared<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE);
        holder->exec("BEGIN EXCLUSIVE");
        return holder;
    }
    // With a duration, the lock lives on a thread; the caller waits on the promise, so the lock is
    // already taken on return.
    std::promise<void> locked;
    auto locking = locked.get_future();
    auto thread
        = std::make_shared<std::jthread>([file = path.toStdString(), locked = std::move(locked), holdFor]() mutable {
              SQLite::Database holder(file, SQLite::OPEN_READWRITE);
              holder.exec("BEGIN EXCLUSIVE");
              locked.set_value();
              std::this_thread::sleep_for(*holdFor);
          });
    locking.wait();
    // The jthread joins when the last pointer goes, so releasing the answer waits out the rest of
    // `holdFor`.
    return thread;
}

// Installs a fixed clock for the life of the object, so moved-aside files have a known name.
class FixedClock {
public:
    // Clock::setShared points at this object's clock, so a FixedClock must outlive every install
    // that reads the time.
    FixedClock() { Clock::setShared(&clock_); }
    ~FixedClock() { Clock::setShared(nullptr); }

private:
    ManualClock clock_;
};

// The name a moved-aside file gets while a FixedClock is installed.
const QString brokenName = QStringLiteral("DB_Tunevale.db.broken-20231114-221320");
const QStringList seededRows = { "Favorite Road", "Playlists Road", "Songs Road" };

// Adds playlists one transaction each until the process is killed; reports each committed name,
// ended by a zero byte, on `report`.
[[noreturn]] void writeUntilKilled(const std::string& path, int report)
{
    try {
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        for (int number = 0;; ++number) {
            // The process id keeps each child's names distinct from those of every other round.
            const std::string name = std::to_string(getpid()) + '-' + std::to_string(number);
            SQLite::Transaction transaction(db);
            addPlaylistWithFavorite(db, name);
            transaction.commit();
            // Writing the size plus one sends the string's terminating zero byte as the separator.
            if (write(report, name.c_str(), name.size() + 1) < 0)
                _exit(2);
        }
    } catch (const SQLite::Exception&) {
        // Exit codes 1 and 2 let the parent tell a writer that failed by itself from one that was
        // killed.
        _exit(1);
    }
}
} // namespace

TEST(DatabaseInstall, FirstLaunchCopiesSilentlyAndLaterLaunchesReportTheFile)
{
    QTemporaryDir documents;
    ConsoleCapture console;

    const auto path = installDatabaseFile(documents.path());
    ASSERT_EQ(path, documents.filePath("DB_Tunevale.db"));
    EXPECT_TRUE(console.lines.isEmpty());
    EXPECT_TRUE(hasTables(*path));
    EXPECT_TRUE(QFile::permissions(*path) & QFile::WriteOwner) << "a copy out of the resources must be writable";

    {
        SQLite::Database db(path->toStdString(), SQLite::OPEN_READWRITE);
        db.exec("insert into Favorite (name) values ('kept.mp3')");
    }
    // A second launch finds the now-valid file and only reports where it is.
    installDatabaseFile(documents.path());
    EXPECT_EQ(console.lines, QStringList({ "Database file found at path: " + QUrl::fromLocalFile(*path).toString() }));
    SQLite::Database db(path->toStdString());
    EXPECT_EQ(db.execAndGet("select count(*) from Favorite").getInt(), 1) << "a valid file is never touched";
}

struct FoundFile {
    const char* name;
    // Writes the file found at launch; what it answers lives until the install is over.
    std::function<std::shared_ptr<void>(const QString& path)> prepare;
    // Whether the found file is expected to be moved aside and replaced by a fresh copy.
    bool movedAside;
    // The rows that rowsOf should read after the install.
    QStringList rowsAfter;
    QString note; // printed after the found line when the file is kept
};

TEST(DatabaseInstall, AFileFoundAtLaunchIsKeptRepairedOrMovedAside)
{
    // Zero bytes, garbage and a broken header are moved aside. Missing tables are created while
    // the remaining rows are kept. A locked file is used as it is.
    const std::vector<FoundFile> cases = {
        { "zero bytes",
            [](const QString& path) {
                writeTestFile(path);
                return nullptr;
            },
            true, {}, {} },
        { "garbage",
            [](const QString& path) {
                writeTestFile(path, "not a database at all");
                return nullptr;
            },
            true, {}, {} },
        { "damaged header",
            [](const QString& path) {
                writeSeededDatabase(path);
                QFile file(path);
                file.open(QIODevice::ReadWrite);
                file.write("no longer SQLite");
                return nullptr;
            },
            true, {}, {} },
        { "missing table",
            [](const QString& path) {
                writeSeededDatabase(path);
                SQLite::Database(path.toStdString(), SQLite::OPEN_READWRITE).exec("DROP TABLE Favorite");
                return nullptr;
            },
            false, { "Playlists Road", "Songs Road" }, "Created the missing tables: Favorite" },
        { "missing playlists and their songs",
            [](const QString& path) {
                writeSeededDatabase(path);
                SQLite::Database(path.toStdString(), SQLite::OPEN_READWRITE)
                    .exec("DROP TABLE Songs; DROP TABLE Playlists");
                return nullptr;
            },
            false, { "Favorite Road" }, "Created the missing tables: Playlists, Songs" },
        { "locked by another program",
            [](const QString& path) {
                writeSeededDatabase(path);
                // The lock is held until after the install returns, so the install gives up and
                // notes the lock.
                return lockDatabase(path, std::nullopt);
            },
            false, seededRows, "Using the database file as it is: database is locked" },
        { "locked for a moment",
            [](const QString& path) {
                writeSeededDatabase(path);
                // The lock is held for 50 ms, well inside the 400 ms the install is given, so the
                // file is found with no note.
                return lockDatabase(path, 50ms);
            },
            false, seededRows, {} },
    };
    FixedClock clock;
    for (const FoundFile& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir documents;
        const QString path = documents.filePath("DB_Tunevale.db");
        std::shared_ptr<void> held = c.prepare(path);
        // Read before the install so the moved-aside copy can be compared byte for byte.
        const QByteArray found = readBytes(path);

        ConsoleCapture console;
        // The 400 ms argument bounds the wait: the lock held throughout yields the locked note,
        // while the 50 ms one is outwaited.
        EXPECT_EQ(installDatabaseFile(documents.path(), databaseResourcePath, 400ms), path);
        // Releasing the held object ends the lock before the file is checked.
        held.reset();

        EXPECT_TRUE(hasTables(path));
        EXPECT_EQ(rowsOf(path), c.rowsAfter);
        const QString broken = documents.filePath(brokenName);
        if (c.movedAside) {
            EXPECT_EQ(console.lines, QStringList({ "Moved the unusable database file to path: " + fileUrl(broken) }));
            EXPECT_EQ(readBytes(broken), found) << "the file is kept aside unchanged";
        } else {
            QStringList expected = { "Database file found at path: " + fileUrl(path) };
            if (!c.note.isEmpty())
                expected.append(c.note);
            EXPECT_EQ(console.lines, expected);
            EXPECT_FALSE(QFile::exists(broken));
        }
    }
}

TEST(DatabaseInstall, AnUnusableFileIsNeverWrittenOver)
{
    FixedClock clock;
    QTemporaryDir documents;
    const QString path = documents.filePath("DB_Tunevale.db");
    ASSERT_TRUE(writeTestFile(path, "not a database at all"));
    // A file already holds the moved-aside name, so moving aside fails and both files must stay as
    // they were.
    ASSERT_TRUE(writeTestFile(documents.filePath(brokenName), "moved aside earlier"));

    ConsoleCapture console;
    installDatabaseFile(documents.path());
    ASSERT_EQ(console.lines.size(), 1);
    EXPECT_TRUE(console.lines.first().startsWith("Unable to move the unusable database file aside: "))
        << console.lines.first().toStdString();
    EXPECT_EQ(readBytes(path), "not a database at all");
    EXPECT_EQ(readBytes(documents.filePath(brokenName)), "moved aside earlier");
}

TEST(DatabaseInstall, AWriterKilledMidTransactionLosesNoCommittedRow)
{
    QTemporaryDir documents;
    const QString path = documents.filePath("DB_Tunevale.db");
    ConsoleCapture console;
    // Installs a fresh file first so the writers start from a valid database.
    installDatabaseFile(documents.path());
    // Enough rows that a transaction touches only some of the file's pages.
    std::set<std::string> committed;
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(db);
        for (int number = 0; number < 1000; ++number)
            addPlaylistWithFavorite(db, *committed.insert("earlier playlist " + std::to_string(number)).first);
        transaction.commit();
    }

    // SCOPED_TRACE prints the seed so a failing round can be replayed.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Each writer runs for between 0 and 120 ms before it is killed.
    std::uniform_int_distribution<int> killAfterMilliseconds(0, 120);
    int killedMidWrite = 0;
    for (int round = 0; round < 25; ++round) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        // The child never returns from writeUntilKilled; it ends by the kill or by _exit.
        if (writer == 0) {
            close(report[0]);
            writeUntilKilled(path.toStdString(), report[1]);
        }
        // The parent closes its write end so reading reaches EOF once the child is dead.
        close(report[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMilliseconds(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed on its own";
        FILE* reported = fdopen(report[0], "r");
        std::string name;
        // Only names ended by a zero byte were committed; a trailing partial name is dropped.
        for (int c = fgetc(reported); c != EOF; c = fgetc(reported)) {
            if (c == '\0')
                committed.insert(std::exchange(name, {}));
            else
                name.push_back(char(c));
        }
        fclose(reported);
        // A leftover rollback journal shows that the kill came inside a transaction.
        killedMidWrite += QFile::exists(path + "-journal");

        console.lines.clear();
        // The install must find the interrupted file usable, neither moving it aside nor creating
        // tables.
        installDatabaseFile(documents.path());
        ASSERT_EQ(console.lines, QStringList({ "Database file found at path: " + fileUrl(path) }));
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE); // as the app's next connection
        ASSERT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        // Each playlist came with its song and favourite in one transaction: all or none are there.
        std::set<std::string> whole;
        SQLite::Statement query(db,
            "select p.name from Playlists p join Songs s on s.playlistsId = p.id and s.name = p.name "
            "join Favorite f on f.name = p.name");
        while (query.executeStep())
            whole.insert(query.getColumn(0).getString());
        // Equal counts mean no table holds a row without its partners.
        ASSERT_EQ(db.execAndGet("select count(*) from Playlists").getInt(), int(whole.size()));
        ASSERT_EQ(db.execAndGet("select count(*) from Songs").getInt(), int(whole.size()));
        ASSERT_EQ(db.execAndGet("select count(*) from Favorite").getInt(), int(whole.size()));
        // Both sets are sorted, so std::includes checks that every reported name survived.
        ASSERT_TRUE(std::includes(whole.begin(), whole.end(), committed.begin(), committed.end()))
            << "round " << round << ": a committed playlist is gone";
    }
    // At least one of the 25 kills must have hit an open transaction, or the rounds tested no
    // interrupted write.
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a transaction";
}

TEST(DatabaseInstall, MissingResourceOrDocumentsAreReported)
{
    QTemporaryDir documents;
    ConsoleCapture console;
    // Without a documents folder, nothing is installed and nothing is printed.
    EXPECT_EQ(installDatabaseFile(std::nullopt), std::nullopt);
    EXPECT_TRUE(console.lines.isEmpty());

    // A missing resource is reported, yet the target path is still answered even though no file is
    // made.
    const auto path = installDatabaseFile(documents.path(), ":/nowhere/DB_Tunevale.db");
    EXPECT_EQ(path, documents.filePath("DB_Tunevale.db"));
    EXPECT_EQ(console.lines, QStringList({ "Uh oh - DB_Tunevale.db is not in the app bundle" }));
    EXPECT_FALSE(QFile::exists(*path));
}

TEST(DatabaseInstall, AFailedCopyIsReported)
{
    QTemporaryDir home;
    // A plain file stands where the documents folder should be, so the copy fails and that file
    // stays empty.
    ASSERT_TRUE(writeTestFile(home.filePath("Documents"))); // a file where the folder should be
    ConsoleCapture console;
    installDatabaseFile(home.filePath("Documents"));
    ASSERT_EQ(console.lines.size(), 1);
    EXPECT_TRUE(console.lines.first().startsWith("Unable to copy foo.db: ")) << console.lines.first().toStdString();
    EXPECT_EQ(readBytes(home.filePath("Documents")), QByteArray());
}

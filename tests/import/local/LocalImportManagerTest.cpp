/*
 * Tests LocalImportManager's two import paths: picked local files are copied into the
 * Documents/Transfer store, and music-library items are exported there as .m4a files named from
 * their titles. A HeldWork runner queues each background task instead of running it. This lets a
 * test inspect the manager right after a start, make a file appear before the copies run, or drop
 * the manager first. runAll then runs the queue and processes events so results reach the manager.
 * The fixture counts onFinished calls and records every isImportingChanged value, so each test can
 * check that one import turns isImporting true, then false, and finishes once.
 */
#include "import/local/LocalImportManager.h"

#include "generator/AudioFixture.h"
#include "platform/core/BackgroundTasks.h"
#include "support/ConsoleCapture.h"
#include "support/SongNameCases.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
// Holds each copy or export until the test runs it; running one delivers its count.
struct HeldWork {
    // Returns the runner the manager is built with; it captures this, so the HeldWork must outlive
    // the manager, which the fixture's member order gives.
    BackgroundRunner runner()
    {
        return [this](std::function<void()> task) { tasks.append(std::move(task)); };
    }
    void runAll()
    {
        // std::exchange empties the list before any task runs, so a task that queues more work
        // lands in the fresh list for a later runAll and does not disturb this loop.
        for (auto& task : std::exchange(tasks, {}))
            task();
        // Anything the tasks leave on the event loop is delivered here, so counts and signals are
        // checked only after runAll.
        QCoreApplication::processEvents();
    }
    QList<std::function<void()>> tasks;
};

class LocalImportManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store under test; FilesImport and MusicImport delete and recreate it for each case.
        transfer = home.documents() + "/Transfer";
        QDir().mkpath(transfer);
        QDir().mkpath(home.path() + "/Music");
        // Records each isImporting value as it changes, so one whole import shows as { true, false
        // }.
        manager->onFinished = [this] { ++finished; };
        QObject::connect(manager.get(), &LocalImportManager::isImportingChanged, manager.get(),
            [this] { importingSteps.append(manager->isImporting()); });
    }

    // Writes a file to pick at picked/relative under the temporary home and returns its path; a
    // failed write fails the test but the path is still returned.
    QString picked(const QString& relative, const QByteArray& bytes)
    {
        const QString path = home.path() + "/picked/" + relative;
        EXPECT_TRUE(writeTestFile(path, bytes));
        return path;
    }

    // What the store holds, hidden files included: no staging file may be left behind.
    QStringList storeEntries() const
    {
        return QDir(transfer).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempHome home;
    QString transfer;
    HeldWork work;
    // Declared after work, so it is destroyed first and no manager is left holding a runner into a
    // destroyed HeldWork.
    std::unique_ptr<LocalImportManager> manager = std::make_unique<LocalImportManager>(work.runner());
    int finished = 0;
    QList<bool> importingSteps;
};

// An empty list to either entry point emits no total, no isImporting change and no finish.
TEST_F(LocalImportManagerTest, EmptyPickChangesNothing)
{
    QSignalSpy totals(manager.get(), &LocalImportManager::totalCountChanged);
    manager->importFiles({});
    manager->importMediaItems({});
    EXPECT_EQ(totals.count(), 0);
    EXPECT_TRUE(importingSteps.isEmpty());
    EXPECT_EQ(finished, 0);
}

TEST_F(LocalImportManagerTest, AStartSetsTheTotalThenTheCompletedCountThenImporting)
{
    // The first import's only name is already taken, so it completes at once with no copy, leaving
    // completedCount at 1; the next start's reset to 0 then shows as a change.
    ASSERT_TRUE(writeTestFile(transfer + "/Old.mp3"));
    manager->importFiles({ QUrl::fromLocalFile(picked("Old.mp3", "old")) });
    ASSERT_EQ(manager->completedCount(), 1);
    QStringList order;
    // Connected only now, so signals from the first import are not recorded.
    for (const auto& [signal, name] : { std::pair { &LocalImportManager::totalCountChanged, "total" },
             { &LocalImportManager::completedCountChanged, "completed" },
             { &LocalImportManager::isImportingChanged, "importing" } })
        QObject::connect(manager.get(), signal, manager.get(), [&order, name] { order.append(name); });

    manager->importFiles({ QUrl::fromLocalFile(picked("a.mp3", "a")), QUrl::fromLocalFile(picked("b.mp3", "b")) });
    // The total is set before the completed count resets, and isImporting turns true last.
    EXPECT_EQ(order, QStringList({ "total", "completed", "importing" }));
    EXPECT_EQ(manager->totalCount(), 2);
    EXPECT_EQ(manager->completedCount(), 0);
    EXPECT_TRUE(manager->isImporting());
}

TEST_F(LocalImportManagerTest, FilesImport)
{
    struct Case {
        const char* name;
        // Files already in the store, by name and contents.
        QList<QPair<QString, QByteArray>> existing;
        // Picked files, by path under the picked folder and contents; an empty contents is a file
        // that does not exist, or the folder "gone" when named so.
        QList<QPair<QString, QByteArray>> picks;
        // Appears in the store while the copies run.
        std::optional<QPair<QString, QByteArray>> appearing;
        // Store contents afterwards, in the name order storeEntries lists them.
        QList<QPair<QString, QByteArray>> expected;
        // Whether importFiles queued any background work before runAll.
        bool copiesRun;
        // What is printed of the items that were not imported.
        QStringList printed;
    };
    // In "one name from two folders" the earlier pick keeps Song.mp3 and the later is refused. In
    // "a destination that appears meanwhile" the file written after the start but before the
    // copies is kept and the copy is refused, so the name is checked again when the copy runs.
    const QList<Case> cases = {
        { "copies each picked file", {}, { { "one/Song.mp3", "first" }, { "two/Other.flac", "second" } }, {},
            { { "Other.flac", "second" }, { "Song.mp3", "first" } }, true, {} },
        { "only existing names", { { "Song.mp3", "kept" } }, { { "one/Song.mp3", "new" } }, {},
            { { "Song.mp3", "kept" } }, false, { "Could not import Song.mp3 (already in your library)" } },
        { "one name from two folders", {}, { { "one/Song.mp3", "first" }, { "two/Song.mp3", "second" } }, {},
            { { "Song.mp3", "first" } }, true, { "Could not import Song.mp3 (already in your library)" } },
        { "a picked name that is not there", {}, { { "gone/Missing.mp3", "" } }, {}, {}, true,
            { "Could not import Missing.mp3 (not found)" } },
        { "a folder, as Qt's own dialog gives for a typed name that is not there", { { "Old.mp3", "kept" } },
            { { "gone", "" } }, {}, { { "Old.mp3", "kept" } }, true, { "Could not import gone (not a file)" } },
        { "a destination that appears meanwhile", {}, { { "one/Song.mp3", "picked" } },
            QPair<QString, QByteArray> { "Song.mp3", "meanwhile" }, { { "Song.mp3", "meanwhile" } }, true,
            { "Could not import Song.mp3 (already in your library)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store and an empty picked folder.
        QDir(transfer).removeRecursively();
        QDir(home.path() + "/picked").removeRecursively();
        QDir().mkpath(transfer);
        finished = 0;
        importingSteps.clear();
        for (const auto& [name, bytes] : c.existing)
            ASSERT_TRUE(writeTestFile(transfer + "/" + name, bytes));
        QList<QUrl> urls;
        // picked/gone exists as a folder in every case, so the pick named gone with no contents is
        // a directory, not a missing path.
        QDir().mkpath(home.path() + "/picked/gone");
        // Empty contents writes nothing, so the URL points at a path that does not exist, or at
        // the gone folder.
        for (const auto& [relative, bytes] : c.picks)
            urls.append(
                QUrl::fromLocalFile(bytes.isEmpty() ? home.path() + "/picked/" + relative : picked(relative, bytes)));

        ConsoleCapture console;
        manager->importFiles(urls);
        EXPECT_EQ(!work.tasks.isEmpty(), c.copiesRun);
        // Written between the start and the copies, as another writer might.
        if (c.appearing) {
            ASSERT_TRUE(writeTestFile(transfer + "/" + c.appearing->first, c.appearing->second));
        }
        work.runAll();
        EXPECT_EQ(console.lines, c.printed);

        QStringList expectedNames;
        for (const auto& [name, bytes] : c.expected) {
            expectedNames.append(name);
            EXPECT_EQ(readTestFile(transfer + "/" + name), bytes) << name.toStdString();
        }
        EXPECT_EQ(storeEntries(), expectedNames);
        // Every pick counts as completed, copied or refused: the two picks of Song.mp3 give 2.
        EXPECT_EQ(manager->completedCount(), c.picks.size());
        // Even a start that queued nothing turns importing on and off once.
        EXPECT_EQ(importingSteps, QList<bool>({ true, false }));
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(LocalImportManagerTest, PickedNamesThatHideOrMisleadAreRefusedAndTheOthersKeptComposed)
{
    // Each shared name case is picked alone; stored is the one name the store keeps, or nullopt
    // when the pick is refused with one printed line.
    for (const SongNameCase& c : songNameCases()) {
        // No file on disk is named with a NUL.
        if (c.name.contains(QChar(0)))
            continue;
        SCOPED_TRACE(c.situation.toStdString());
        QDir(transfer).removeRecursively();
        QDir().mkpath(transfer);
        ConsoleCapture console;
        manager->importFiles({ QUrl::fromLocalFile(picked(c.name, "song")) });
        work.runAll();
        EXPECT_EQ(storeEntries(), c.stored ? QStringList({ *c.stored }) : QStringList());
        EXPECT_EQ(console.lines.size(), c.stored ? 0 : 1) << console.lines.join(u'\n').toStdString();
    }
    // A name already there in decomposed form is the same name.
    QDir(transfer).removeRecursively();
    // The store holds the name with e followed by a combining acute accent; the pick below uses
    // the precomposed é.
    ASSERT_TRUE(writeTestFile(transfer + u"/Cafe\u0301.mp3"_qs, "kept"));
    ConsoleCapture console;
    manager->importFiles({ QUrl::fromLocalFile(picked(u"Caf\u00E9.mp3"_qs, "new")) });
    work.runAll();
    // The existing decomposed file stays under its name with its contents, and no precomposed
    // second file is added.
    EXPECT_EQ(storeEntries(), QStringList({ u"Cafe\u0301.mp3"_qs }));
    EXPECT_EQ(readTestFile(transfer + u"/Cafe\u0301.mp3"_qs), "kept");
}

TEST_F(LocalImportManagerTest, AnImportEndingWithFailuresSaysHowManyAndWhyOnce)
{
    ASSERT_TRUE(writeTestFile(transfer + "/Taken.mp3", "kept"));
    QSignalSpy failures(manager.get(), &LocalImportManager::endedWithFailures);
    QList<QUrl> urls;
    for (const char* name : { "One.mp3", "Two.mp3", "Taken.mp3", "Three.mp3" })
        urls.append(QUrl::fromLocalFile(picked(name, name)));
    // Inserted second, so the five picks are One, Missing, Two, Taken and Three: two fail, one for
    // each reason the summary counts.
    urls.insert(1, QUrl::fromLocalFile(home.path() + "/picked/Missing.mp3"));

    manager->importFiles(urls);
    EXPECT_TRUE(failures.isEmpty()) << "said once, when the import ends";
    work.runAll();
    // One signal at the end, carrying a title and a summary that counts failures by reason.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().at(0).toString(), "Import incomplete");
    EXPECT_EQ(failures.first().at(1).toString(),
        "2 of 5 songs could not be imported: 1 already in your library, 1 not found.");
    EXPECT_EQ(finished, 1);

    manager->importFiles({ QUrl::fromLocalFile(picked("Four.mp3", "four")) });
    work.runAll();
    EXPECT_EQ(failures.size(), 1) << "a fully successful import says nothing";
    // Taken.mp3 appears once, as the earlier file, since the pick of that name was refused.
    EXPECT_EQ(storeEntries(), QStringList({ "Four.mp3", "One.mp3", "Taken.mp3", "Three.mp3", "Two.mp3" }));
}

TEST_F(LocalImportManagerTest, NonLocalUrlIsCountedAndWritesNothing)
{
    // A URL that is not a local file is counted, and the import ends at once: no task is queued,
    // isImporting ends false and onFinished runs.
    manager->importFiles({ QUrl("http://127.0.0.1/song.mp3") });
    EXPECT_TRUE(work.tasks.isEmpty());
    EXPECT_FALSE(manager->isImporting());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(storeEntries().isEmpty());
}

TEST_F(LocalImportManagerTest, CopyEndingAfterTheManagerIsGoneMovesAndCountsNothing)
{
    // The copy is still queued when the manager is destroyed; running it afterwards puts nothing
    // in the store, and onFinished, held by the destroyed manager, never runs.
    manager->importFiles({ QUrl::fromLocalFile(picked("Song.mp3", "bytes")) });
    manager.reset();
    work.runAll();
    EXPECT_TRUE(storeEntries().isEmpty());
    EXPECT_EQ(finished, 0);
}

TEST_F(LocalImportManagerTest, ANewImportResetsTheCountsAndLateCompletionsCountTowardIt)
{
    manager->importFiles(
        { QUrl::fromLocalFile(picked("a/One.mp3", "1")), QUrl::fromLocalFile(picked("a/Two.mp3", "2")) });
    // The first import's two copies are held aside while a second import starts.
    auto earlier = std::exchange(work.tasks, {});
    manager->importFiles(
        { QUrl::fromLocalFile(picked("b/Three.mp3", "3")), QUrl::fromLocalFile(picked("b/Four.mp3", "4")) });
    // The second start resets completed to 0 and sets the total to 2.
    EXPECT_EQ(manager->completedCount(), 0);
    EXPECT_EQ(manager->totalCount(), 2);
    // Two late completions from the first import bring the second to 2 of 2, which ends it and
    // runs onFinished once, though its own copies never ran.
    earlier[0]();
    earlier[1]();
    QCoreApplication::processEvents();
    EXPECT_FALSE(manager->isImporting());
    EXPECT_EQ(finished, 1);
}

TEST_F(LocalImportManagerTest, MusicImport)
{
    const QString song = home.path() + "/Music/intro.flac";
    // A short FLAC with a title tag; writeAudioFixture returns an empty string on success.
    ASSERT_EQ(writeAudioFixture(song, { .durationSeconds = 0.5, .tags = { { "title", "Intro" } } }), QString());
    const QString notAudio = home.path() + "/Music/broken.mp3";
    // An .mp3 that is not audio, so its export fails.
    ASSERT_TRUE(writeTestFile(notAudio, "not audio"));
    const QByteArray earlier = "earlier export";

    struct Case {
        const char* name;
        MediaItem item;
        // The contents Intro.m4a must have afterwards: the earlier file, or a fresh export.
        bool replacesIntro;
        // Any other file the store holds afterwards.
        QStringList others;
        // What is printed when the item was not imported.
        QString printed;
    };
    // The stored name is the title's part after its last slash, plus .m4a. A missing, empty or
    // dot-leading result is refused, and the message names the title, or the asset's file name
    // when the title is missing or empty. An export replaces an existing Intro.m4a; a failing one
    // leaves it.
    const QList<Case> cases = {
        { "title as the name", { "Intro", {}, {}, 0, song }, true, {}, {} },
        { "only the part after the last slash", { "Live/Intro", {}, {}, 0, song }, true, {}, {} },
        { "no asset", { "Intro", {}, {}, 0, std::nullopt }, false, {}, "Could not import Intro (could not be read)" },
        { "no title", { std::nullopt, {}, {}, 0, song }, false, {},
            "Could not import intro.flac (without a usable title)" },
        { "empty title", { "", {}, {}, 0, song }, false, {}, "Could not import intro.flac (without a usable title)" },
        { "title ending in a slash", { "Live/", {}, {}, 0, song }, false, {},
            "Could not import Live/ (without a usable title)" },
        { "title making a hidden file", { ".Intro", {}, {}, 0, song }, false, {},
            "Could not import .Intro (without a usable title)" },
        { "failing export keeps the earlier file", { "Intro", {}, {}, 0, notAudio }, false, {},
            "Could not import Intro (could not be read)" },
        { "another title", { "Outro", {}, {}, 0, song }, false, { "Outro.m4a" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(transfer).removeRecursively();
        QDir().mkpath(transfer);
        // Every case starts with an earlier Intro.m4a, to show whether the export replaced it.
        ASSERT_TRUE(writeTestFile(transfer + "/Intro.m4a", earlier));
        finished = 0;
        importingSteps.clear();

        ConsoleCapture console;
        manager->importMediaItems({ c.item });
        work.runAll();
        EXPECT_EQ(console.lines, c.printed.isEmpty() ? QStringList() : QStringList({ c.printed }));

        const QByteArray intro = readTestFile(transfer + "/Intro.m4a");
        if (c.replacesIntro)
            EXPECT_TRUE(intro.size() > 1000 && intro != earlier);
        else
            EXPECT_EQ(intro, earlier);
        // Intro.m4a sorts before Outro.m4a, so it comes first.
        EXPECT_EQ(storeEntries(), QStringList({ "Intro.m4a" }) + c.others);
        EXPECT_EQ(importingSteps, QList<bool>({ true, false }));
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(LocalImportManagerTest, PickedItemsFromQmlReachTheExport)
{
    const QString song = home.path() + "/Music/intro.mp3";
    ASSERT_EQ(writeAudioFixture(song, { .durationSeconds = 0.5 }), QString());
    // importPickedItems takes QVariants holding MediaItems, as the picker model's pickedItems
    // returns them, and the export still names the file from the title.
    manager->importPickedItems({ QVariant::fromValue(MediaItem { "Intro", {}, {}, 0, song }) });
    work.runAll();
    EXPECT_EQ(storeEntries(), QStringList({ "Intro.m4a" }));
}
} // namespace

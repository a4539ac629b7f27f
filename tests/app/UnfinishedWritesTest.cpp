#include "app/AppDelegate.h"
#include "generator/AudioFixture.h"
#include "platform/core/StagingFiles.h"
#include "support/ConsoleCapture.h"
#include "support/RawHttp.h"
#include "support/StagingEntries.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

namespace {
constexpr int patience = 20'000;

// Whether `count` staging files under `folder` have some bytes in them.
bool writing(const QString& folder, qsizetype count)
{
    const QStringList found = stagingFiles(folder);
    return found.size() == count
        && std::none_of(found.begin(), found.end(), [](const QString& entry) { return entry.contains(": 0 bytes"); });
}

// A writer in a process of its own, on the store of `home`; killed when it goes, if not before.
class Writer {
public:
    Writer(const QString& program, const QStringList& arguments, const TempHome& home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TUNEVALE_HOME", home.path());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
    }
    ~Writer() { kill(); }

    void kill()
    {
        process.kill();
        process.waitForFinished();
    }

    QProcess process;
};
} // namespace

// A kill in the middle of each writer leaves its staging file in the store; the next launch
// removes those files before the library is scanned, and changes nothing else.
TEST(UnfinishedWrites, TheNextLaunchRemovesWhatKilledWritersLeftAndNothingElse)
{
    TempHome home;
    const QString transfer = home.documents() + "/Transfer";
    for (const char* name : { "Song.mp3", "Rock/Jazz.flac", ".hidden", "Rock/.notes" })
        ASSERT_TRUE(writeTestFile(transfer + '/' + name, QByteArray("the user's ") + name));
    const QString longSong = home.path() + "/Music/Long.wav";
    QDir().mkpath(home.path() + "/Music");
    ASSERT_EQ(writeAudioFixture(longSong, { .durationSeconds = 120 }), QString());
    const QStringList before = treeContents(transfer);

    // Two uploads, one into the store and one into a folder of it, each with its part half sent.
    Writer server(TRANSFER_SERVER_BINARY, { "0" }, home);
    ASSERT_TRUE(server.process.waitForReadyRead(patience));
    const quint16 port = server.process.readLine().trimmed().split(' ').last().toUShort();
    const QByteArray body = multipartBody({ { "New.mp3", QByteArray(1024 * 1024, 'n') } });
    RawHttpConnection top(port);
    RawHttpConnection rock(port);
    ASSERT_TRUE(top.send(rawHttpRequest("POST", "/upload", { multipartContentType() }, body).first(256 * 1024)));
    ASSERT_TRUE(
        rock.send(rawHttpRequest("POST", "/upload?folder=Rock", { multipartContentType() }, body).first(256 * 1024)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return writing(transfer, 2); }, patience));
    server.kill();

    // An export of two minutes of audio, a part of it encoded.
    Writer exporter(MUSIC_EXPORT_BINARY, { longSong }, home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return writing(transfer, 3); }, patience));
    exporter.kill();

    // A copy killed part way leaves its staging file as it then was, named as every other.
    ASSERT_TRUE(
        writeTestFile(transfer + '/' + stagingPrefix + QString::number(QRandomGenerator::global()->generate64(), 16),
            "the first bytes of a song"));
    ASSERT_EQ(stagingFiles(transfer).size(), 4);

    ConsoleCapture console;
    AppDelegate launched;
    launched.applicationDidFinishLaunching();
    EXPECT_EQ(treeContents(transfer), before);
}

#include "platform/core/InstanceLock.h"
#include "platform/core/StagedFile.h"
#include "platform/core/StagingFiles.h"
#include "platform/net/OpenUrlChannel.h"

#include "support/RawHttp.h"
#include "support/StagingEntries.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <optional>
#include <signal.h>

namespace {
constexpr int patience = 30'000;
const QString redirectUrl = QStringLiteral("db-tv7k2q9m4x1p8wz://2/token?code=abc&state=x");
const QByteArray routedRedirect = "[OAuth] handling redirect for scheme: db-tv7k2q9m4x1p8wz\n";

// A process on `home`, offscreen; killed when it goes, if it has not ended.
class Child {
public:
    Child(const QString& program, const QStringList& arguments, const TempHome& home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TUNEVALE_HOME", home.path());
        // A process that hands off quits at once, which the desktop portal theme's pending call
        // would make Qt's plug-in leak; the app shows no dialog here.
        environment.insert("QT_QPA_PLATFORMTHEME", "generic");
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
    }
    ~Child() { kill(SIGKILL); }

    void kill(int signal)
    {
        if (process.state() != QProcess::NotRunning)
            ::kill(pid_t(process.processId()), signal);
        process.waitForFinished();
    }
    // Whether the process ended by itself with status 0 within the patience.
    bool endsWell()
    {
        const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(patience);
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    // What it printed so far.
    QByteArray output()
    {
        printed_ += process.readAllStandardOutput();
        return printed_;
    }

    QProcess process;

private:
    QByteArray printed_;
};

// The app, launched on `home`.
class Launch : public Child {
public:
    explicit Launch(const TempHome& home, const QStringList& arguments = {})
        : Child(TUNEVALE_BINARY, arguments, home)
    { }
};

// Whether an app runs on the home of the test and takes hand-offs. An app takes none before its
// launch has swept the store and shown its scene.
bool appAnswers()
{
    return QTest::qWaitFor(
        [] { return OpenUrlChannel::handOff({}, OpenUrlChannel::defaultServerName(), 1000); }, patience);
}

bool writingUpload(const QString& transfer)
{
    const QStringList found = stagingFiles(transfer);
    return found.size() == 1 && found.first().startsWith(uploadPrefix) && !found.first().contains(": 0 bytes");
}

QByteArray songBytes(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 4093);
    return bytes;
}

// An upload into the store served by a transfer server in a process of its own, half sent.
class HalfSentUpload {
public:
    HalfSentUpload(const TempHome& home, const QString& name, QByteArray bytes)
        : server_(TRANSFER_SERVER_BINARY, { "0" }, home)
        , bytes_(std::move(bytes))
    {
        const QByteArray body = multipartBody({ { QFile::encodeName(name), bytes_ } });
        request_ = rawHttpRequest("POST", "/upload", { multipartContentType() }, body);
        if (!server_.process.waitForReadyRead(patience))
            return;
        connection_.emplace(server_.process.readLine().trimmed().split(' ').last().toUShort());
        sent_ = connection_->send(request_.first(request_.size() / 2));
    }

    [[nodiscard]] bool sent() const { return sent_; }
    // Sends the rest; true when the server stored the file.
    bool finish()
    {
        if (!connection_ || !connection_->send(request_.sliced(request_.size() / 2)))
            return false;
        const auto response = connection_->receive();
        return response && response->status == 200;
    }
    void kill() { server_.kill(SIGKILL); }

private:
    Child server_;
    QByteArray bytes_;
    QByteArray request_;
    std::optional<RawHttpConnection> connection_;
    bool sent_ = false;
};

} // namespace

// A later launch, with or without a URL, hands it to the running app and ends, sweeping nothing;
// the hand-off goes on working for the launches after it.
TEST(SecondLaunch, HandsWhatItWasGivenToTheRunningAppAndEnds)
{
    TempHome home;
    Launch first(home);
    ASSERT_TRUE(appAnswers());
    // What no writer holds is swept by a launch that runs the app, and only by such a launch.
    const QString leftover = home.documents() + "/Transfer/" + stagingPrefix + "5eed";
    ASSERT_TRUE(writeTestFile(leftover, "left by a writer that was killed"));

    const QStringList launches[] = { {}, { redirectUrl }, {}, { redirectUrl } };
    for (const QStringList& arguments : launches) {
        Launch second(home, arguments);
        ASSERT_TRUE(second.endsWell()) << second.output().constData();
        EXPECT_TRUE(second.output().isEmpty()) << second.output().constData();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.output().count(routedRedirect) == 2; }, patience))
        << first.output().constData();
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(leftover));
}

// Transfers that other processes are writing into the store survive a launch and end byte for
// byte: a later launch, which hands off, and a first one, which sweeps the store.
TEST(SecondLaunch, TransfersInProgressCompleteByteForByte)
{
    for (const bool appRuns : { true, false }) {
        SCOPED_TRACE(appRuns ? "an app runs" : "no app runs");
        TempHome home;
        const QString transfer = home.documents() + "/Transfer";
        std::optional<Launch> first;
        if (appRuns) {
            first.emplace(home);
            ASSERT_TRUE(appAnswers());
        }

        const QByteArray uploaded = songBytes(3 * 1024 * 1024 + 5, 'u');
        HalfSentUpload upload(home, "Uploaded.mp3", uploaded);
        ASSERT_TRUE(upload.sent());
        ASSERT_TRUE(QTest::qWaitFor([&] { return writingUpload(transfer); }, patience))
            << stagingFiles(transfer).join('\n').toStdString();
        // An import writes as the imports of the app do, here in the test's own process.
        const QByteArray imported = songBytes(2 * 1024 * 1024 + 3, 'i');
        const auto staging = createStagingFile(transfer + "/Imported.flac");
        ASSERT_TRUE(staging);
        QFile importing(*staging);
        ASSERT_TRUE(importing.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        ASSERT_EQ(importing.write(imported.first(imported.size() / 2)), imported.size() / 2);

        // Left by an upload that was killed: only a launch that runs the app sweeps it.
        const QString leftover = transfer + '/' + uploadPrefix + "dead";
        ASSERT_TRUE(writeTestFile(leftover, "left by a killed upload"));
        Launch next(home);
        if (appRuns) {
            ASSERT_TRUE(next.endsWell());
            EXPECT_TRUE(QFile::exists(leftover));
        } else {
            ASSERT_TRUE(appAnswers());
            EXPECT_FALSE(QFile::exists(leftover)) << "the launch swept the store";
        }

        ASSERT_EQ(importing.write(imported.sliced(imported.size() / 2)), imported.size() - imported.size() / 2);
        importing.close();
        EXPECT_EQ(moveIntoPlace(*staging, transfer + "/Imported.flac", false), StagedWrite::Written);
        EXPECT_TRUE(upload.finish());
        EXPECT_EQ(readTestFile(transfer + "/Imported.flac"), imported);
        EXPECT_EQ(readTestFile(transfer + "/Uploaded.mp3"), uploaded);
        if (first) {
            EXPECT_EQ(first->process.state(), QProcess::Running);
        }
    }
}

// An app killed outright leaves its socket and its writers' staging files behind: the next launch
// runs the app all the same, and sweeps them.
TEST(SecondLaunch, AfterAKillTheNextLaunchRunsTheAppAndSweeps)
{
    TempHome home;
    const QString transfer = home.documents() + "/Transfer";
    Launch first(home);
    ASSERT_TRUE(appAnswers());
    HalfSentUpload upload(home, "Cut.mp3", songBytes(1024 * 1024, 'c'));
    ASSERT_TRUE(upload.sent());
    ASSERT_TRUE(QTest::qWaitFor([&] { return writingUpload(transfer); }, patience));
    upload.kill();
    first.kill(SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(OpenUrlChannel::defaultServerName()));

    Launch next(home);
    ASSERT_TRUE(appAnswers());
    EXPECT_EQ(next.process.state(), QProcess::Running);
    EXPECT_EQ(stagingFiles(transfer), QStringList());
}

// Launches started together end with one app: the others hand off to it and end.
TEST(SecondLaunch, LaunchesAtTheSameMomentLeaveOneApp)
{
    TempHome home;
    std::list<Launch> launches;
    for (int i = 0; i < 4; ++i)
        launches.emplace_back(home, QStringList { redirectUrl });
    const auto ended = [&] {
        return std::count_if(launches.begin(), launches.end(),
            [](const Launch& child) { return child.process.state() == QProcess::NotRunning; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended() == 3; }, patience));
    for (Launch& child : launches) {
        if (child.process.state() == QProcess::NotRunning) {
            EXPECT_TRUE(child.endsWell());
        }
    }
    ASSERT_TRUE(appAnswers());
    EXPECT_EQ(ended(), 3);
    EXPECT_FALSE(InstanceLock().tryLock()) << "the app holds the home";
}

#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
// What the first screen does without: each is loaded when first used (FFmpeg at the first song
// read or played, libmicrohttpd when the transfer server starts).
const char* const lazilyLoaded[] = {
    "libavutil.so",
    "libavcodec.so",
    "libavformat.so",
    "libswresample.so",
    "libmicrohttpd.so",
};

// The shared libraries the running app has mapped, one line of its maps each.
QList<QByteArray> mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0)
            files.append(line.mid(path));
    }
    return files;
}

// The app itself, not a test build of it: its own links decide what it maps.
TEST(FirstFrameLibraries, TheFirstFrameMapsNoneOfWhatLoadsOnFirstUse)
{
    TempHome home;
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUNEVALE_HOME", home.path());
    environment.insert("TUNEVALE_FRAME_STAMPS", "1");
    environment.remove("TUNEVALE_AUDIO_OUTPUT");
    app.setProcessEnvironment(environment);
    app.setReadChannel(QProcess::StandardError);
    app.start(TUNEVALE_BINARY, {});
    ASSERT_TRUE(app.waitForStarted());

    QByteArray errors;
    QList<QByteArray> files;
    const QDeadlineTimer deadline(60000);
    while (files.isEmpty() && !deadline.hasExpired() && app.waitForReadyRead(int(deadline.remainingTime()))) {
        errors += app.readAllStandardError();
        if (errors.contains("frame stamp: first frame"))
            files = mappedFiles(app.processId());
    }
    app.kill();
    app.waitForFinished();
    ASSERT_FALSE(files.isEmpty()) << "no first frame: " << errors.constData();

    for (const char* library : lazilyLoaded) {
        SCOPED_TRACE(library);
        EXPECT_FALSE(
            std::any_of(files.begin(), files.end(), [&](const QByteArray& file) { return file.contains(library); }));
    }
}
} // namespace

#include "generator/AudioFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct ScanOutput {
    QString standardOutput;
    QString standardError;
};

// Scans `folder` in a process of its own, with TUNEVALE_FFMPEG_LOG set or not.
ScanOutput scan(const QString& folder, bool ffmpegLog)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TUNEVALE_FFMPEG_LOG"));
    if (ffmpegLog)
        environment.insert(QStringLiteral("TUNEVALE_FFMPEG_LOG"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SCAN_FOLDER_BINARY), { folder });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return { QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
}

// Files that FFmpeg has something to say about: lengths it can only estimate, a cut-off MP4, a
// damaged MP3, noise under an audio name and an empty file.
void writeBrokenLibrary(const QString& folder)
{
    AudioFixture fixture;
    fixture.durationSeconds = 2;
    for (const char* name : { "estimated.aac", "estimated.ac3", "whole.m4a", "damaged.mp3" })
        ASSERT_EQ(writeAudioFixture(QDir(folder).filePath(QLatin1String(name)), fixture), QString()) << name;

    QFile cut(QDir(folder).filePath(QStringLiteral("whole.m4a")));
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    cut.close();
    QFile damaged(QDir(folder).filePath(QStringLiteral("damaged.mp3")));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(damaged.size() / 3);
    damaged.write(QByteArray(4096, '\xff'));
    damaged.close();

    QFile noise(QDir(folder).filePath(QStringLiteral("noise.wav")));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    for (int i = 0; i < 64 * 1024; ++i)
        noise.putChar(static_cast<char>((i * 7919 + 13) % 251));
    noise.close();
    QFile empty(QDir(folder).filePath(QStringLiteral("empty.flac")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
}
} // namespace

// FFmpeg's own notes on the files a scan reads stay off standard error unless asked for; the scan
// lists every file either way.
TEST(ScanConsole, FFmpegSpeaksOnlyWhenAsked)
{
    QTemporaryDir folder;
    writeBrokenLibrary(folder.path());
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    const ScanOutput quiet = scan(folder.path(), false);
    EXPECT_EQ(quiet.standardOutput, QStringLiteral("6\n"));
    EXPECT_EQ(quiet.standardError, QString());

    const ScanOutput asked = scan(folder.path(), true);
    EXPECT_EQ(asked.standardOutput, QStringLiteral("6\n"));
    // FFmpeg's lines name the reader they come from and its address: "[mp3 @ 0x5581...] ...".
    EXPECT_TRUE(asked.standardError.contains(QStringLiteral(" @ 0x"))) << asked.standardError.toStdString();
}

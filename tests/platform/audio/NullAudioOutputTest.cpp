/*
 * Drives NullAudioOutput with a clock lambda that returns the test's own time point, so playback
 * time moves only when the test moves now, and suspended time does not count.
 */
#include "platform/audio/NullAudioOutput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {
// CD-quality audio passes 2^31 bytes after some three hours and twenty minutes.
TEST(NullAudioOutput, KeepsTimeForHoursOfAudio)
{
    NullAudioOutput::Clock::time_point now;
    NullAudioOutput output([&] { return now; });
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(44100);
    format.setChannelCount(2);
    // Five hours of 16-bit stereo at 44100 Hz is 3,175,200,000 bytes, well past 2^31.
    const qsizetype fiveHours = qsizetype(5) * 3600 * 44100 * 4;
    ASSERT_TRUE(output.restart(format, fiveHours));
    const std::vector<char> chunk(1 << 20);
    while (output.bytesFree() > 0)
        ASSERT_GT(output.write(chunk.data(), qsizetype(chunk.size())), 0);

    now += 4h;
    EXPECT_EQ(output.played(), 4h);
    EXPECT_EQ(output.bytesFree(), qsizetype(4) * 3600 * 44100 * 4);

    output.suspend();
    now += 1h;
    EXPECT_EQ(output.played(), 4h);
    output.resume();
    now += 30min;
    EXPECT_EQ(output.played(), 270min);

    now += 2h;
    EXPECT_EQ(output.played(), 5h) << "never beyond what was written";
}
} // namespace

/*
 * Checks durationText on a table of lengths and on values that no whole number of seconds can
 * hold.
 */
#include "store/DurationText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
TEST(DurationText, FormatsWholeSecondsRoundedUp)
{
    // Seconds round up before formatting. For example, 59.01 becomes 60 and shows 01:00, and
    // 3599.5 becomes 3600 and gains the hour field. Negative values show 00:00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        { 0, "00:00" },
        { 59.01, "01:00" },
        { 61, "01:01" },
        { 3599.5, "1:00:00" },
        { 3600, "1:00:00" },
        { 86399, "23:59:59" },
        { 360000, "100:00:00" },
        { 0.2, "00:01" },
        { -0.5, "00:00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// Lengths a broken or endless file reports never reach the integer conversion.
TEST(DurationText, ReadsInvalidLengthsAsZero)
{
    for (const double seconds : { std::nan(""), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), -5.0, 1e300, 9223372036854775808.0 })
        EXPECT_EQ(durationText(seconds), QStringLiteral("00:00")) << seconds;
}
} // namespace

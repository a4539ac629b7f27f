/*
 * Checks fileSizeText against fixed byte counts under a US English locale: decimal units, bytes
 * below a thousand, one decimal place above.
 */
#include "platform/core/ByteCountFormatter.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// File sizes count in thousands, as file managers show them.
TEST(ByteCountFormatter, UsesDecimalUnits)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        quint64 bytes;
        const char* text;
    } cases[] = {
        { 0, "0 bytes" },
        { 999, "999 bytes" },
        { 1500, "1.5 kB" },
        { 4'200'000, "4.2 MB" },
        { 3'000'000'000, "3.0 GB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteCountFormatter::fileSizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
    // Restores the system locale so later tests in the same process do not inherit the English
    // default.
    QLocale::setDefault(QLocale::system());
}
} // namespace

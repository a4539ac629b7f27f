#include "platform/core/UserDefaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(UserDefaults, SignalsOnlyRealChangesAndReadsTypedValuesBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.ini");
    UserDefaults defaults(file);
    QSignalSpy changed(&defaults, &UserDefaults::valueChanged);

    EXPECT_FALSE(defaults.boolForKey("hasSeenOnboarding"));
    EXPECT_EQ(defaults.stringForKey("missing"), std::nullopt);
    defaults.setValue("hasSeenOnboarding", true);
    defaults.setValue("hasSeenOnboarding", true);
    defaults.setValue("APP_OPENED_COUNT", 12);
    defaults.removeObject("absent");
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), "hasSeenOnboarding");

    UserDefaults reread(file);
    EXPECT_TRUE(reread.boolForKey("hasSeenOnboarding"));
    EXPECT_EQ(reread.integerForKey("APP_OPENED_COUNT"), 12);
    reread.setValue("hasSeenOnboarding", false);
    EXPECT_FALSE(reread.boolForKey("hasSeenOnboarding"));
}

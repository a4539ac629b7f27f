/*
 * Tests UserDefaults, a key-value store kept in one file. valueChanged is expected to fire only
 * when a stored value really changes, and values written by one instance are read back, typed, by
 * another instance on the same path. UserDefaults::standard() is expected to follow whichever
 * TempHome is current, and the file is expected to end with mode 0600 whatever the umask.
 */
#include "platform/core/UserDefaults.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

TEST(UserDefaults, SignalsOnlyRealChangesAndReadsTypedValuesBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.ini");
    UserDefaults defaults(file);
    QSignalSpy changed(&defaults, &UserDefaults::valueChanged);

    EXPECT_FALSE(defaults.boolForKey("hasSeenOnboarding"));
    EXPECT_EQ(defaults.stringForKey("missing"), std::nullopt);
    defaults.setValue("hasSeenOnboarding", true);
    // Storing the same value again is expected to emit nothing, and so is removing an absent key,
    // so only two signals remain.
    defaults.setValue("hasSeenOnboarding", true);
    defaults.setValue("APP_OPENED_COUNT", 12);
    defaults.removeObject("absent");
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), "hasSeenOnboarding");

    // A second instance on the same path reads what the first one wrote.
    UserDefaults reread(file);
    EXPECT_TRUE(reread.boolForKey("hasSeenOnboarding"));
    EXPECT_EQ(reread.integerForKey("APP_OPENED_COUNT"), 12);
    reread.setValue("hasSeenOnboarding", false);
    EXPECT_FALSE(reread.boolForKey("hasSeenOnboarding"));
}

TEST(UserDefaults, TheStandardStoreIsTheOneOfTheCurrentHome)
{
    // The first home is held in an optional so it can be destroyed before the second home is made.
    std::optional<TempHome> first(std::in_place);
    UserDefaults::standard().setValue("APP_OPENED_COUNT", 1);
    {
        TempHome inner;
        EXPECT_FALSE(UserDefaults::standard().contains("APP_OPENED_COUNT"));
        UserDefaults::standard().setValue("APP_OPENED_COUNT", 2);
    }
    EXPECT_EQ(UserDefaults::standard().integerForKey("APP_OPENED_COUNT"), 1);
    first.reset();
    TempHome second;
    EXPECT_FALSE(UserDefaults::standard().contains("APP_OPENED_COUNT"));
}

TEST(UserDefaults, TheFileIsItsUsersAloneWhateverTheUmask)
{
    // Under umask 022 a new file would usually get 0644; the store must end at 0600 anyway, also
    // after rewriting its file.
    const mode_t previous = ::umask(022);
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.ini");
    UserDefaults defaults(file);
    defaults.setValue("APP_OPENED_COUNT", 1);
    defaults.setValue("APP_OPENED_COUNT", 2);
    ::umask(previous);
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    // The mask 07777 keeps the setuid, setgid and sticky bits too, so any extra bit fails the
    // check.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(UserDefaults(file).integerForKey("APP_OPENED_COUNT"), 2);
}

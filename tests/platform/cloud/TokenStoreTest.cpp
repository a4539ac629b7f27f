#include "platform/cloud/TokenStore.h"
#include "platform/core/NotificationCenter.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

// Without any secret store to answer (a session bus that is not there), the tokens stay in memory,
// and the first ones written then are announced once, for the app to say so.
TEST(KeychainTokenStore, WithoutASecretStoreTheFirstTokensKeptInMemoryAreAnnouncedOnce)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tunevale-test-bus");
    ConsoleCapture console;
    int announced = 0;
    auto& center = NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(tokensKeptInMemoryNotification, [&](const Notification&) { ++announced; });
    KeychainTokenStore store;

    EXPECT_EQ(store.read("dropbox"), std::nullopt);
    EXPECT_EQ(announced, 0) << "nothing is kept yet";
    store.write("dropbox", "t1");
    EXPECT_EQ(announced, 1);
    store.write("google", "t2");
    store.write("dropbox", "t3");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(store.read("dropbox"), "t3");
    EXPECT_EQ(console.lines,
        QStringList({ "[Keychain] No secret store answered; sign-ins are kept in memory until the app quits." }));
    center.removeObserver(observer);
}

#include "platform/cloud/TokenStore.h"
#include "support/ConsoleCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// Without any secret store to answer (a session bus that is not there), the tokens stay in memory,
// and the first ones written then are announced once, for the app to say so.
TEST(KeychainTokenStore, WithoutASecretStoreTheFirstTokensKeptInMemoryAreAnnouncedOnce)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tunevale-test-bus");
    ConsoleCapture console;
    QSignalSpy announced(&TokenStoreEvents::shared(), &TokenStoreEvents::keptInMemory);
    KeychainTokenStore store;

    EXPECT_EQ(store.read("dropbox"), std::nullopt);
    EXPECT_EQ(announced.count(), 0) << "nothing is kept yet";
    store.write("dropbox", "t1");
    EXPECT_EQ(announced.count(), 1);
    store.write("google", "t2");
    store.write("dropbox", "t3");
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(store.read("dropbox"), "t3");
    EXPECT_EQ(console.lines,
        QStringList({ "[Keychain] No secret store answered; sign-ins are kept in memory until the app quits." }));
}

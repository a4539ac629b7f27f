/*
 * Tests the shared PresentationStack: windows registered with a root object, which of them is key,
 * and chains of objects presented above the key window's root. Because the stack is shared,
 * TearDown removes both windows so one test's state does not reach the next.
 */
#include "platform/ui/PresentationStack.h"

#include <QWindow>

#include <gtest/gtest.h>

class PresentationStackTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (QWindow* w : { &first, &second })
            stack.removeWindow(w);
    }

    PresentationStack& stack = PresentationStack::shared();
    QWindow first, second;
    QObject firstRoot, secondRoot;
};

TEST_F(PresentationStackTest, NoKeyWindowGivesNone)
{
    stack.addWindow(&first, &firstRoot);
    EXPECT_EQ(stack.activeKeyWindow(), nullptr);
    EXPECT_EQ(stack.topMostViewController(), nullptr);
}

TEST_F(PresentationStackTest, FollowsThePresentedChainToItsEnd)
{
    stack.addWindow(&first, &firstRoot);
    stack.setWindowKey(&first, true);
    QObject sheet, alert;
    EXPECT_EQ(stack.topMostViewController(), &firstRoot);

    stack.present(&sheet);
    // Presenting on sheet puts alert above it, and the top follows the chain to its last link.
    stack.present(&alert, &sheet);
    EXPECT_EQ(stack.topMostViewController(), &alert);

    // Dismissing sheet also takes off what was presented on it, leaving the root on top.
    stack.dismiss(&sheet); // takes the alert with it
    EXPECT_EQ(stack.topMostViewController(), &firstRoot);
}

TEST_F(PresentationStackTest, FirstKeyWindowInOrderWinsAndMissingRootGivesNone)
{
    // A null root is allowed. Once this window is the first key window in order, the result is
    // none, with no fall-through to second.
    stack.addWindow(&first, nullptr);
    stack.addWindow(&second, &secondRoot);
    stack.setWindowKey(&second, true);
    EXPECT_EQ(stack.topMostViewController(), &secondRoot);

    stack.setWindowKey(&first, true);
    EXPECT_EQ(stack.activeKeyWindow(), &first);
    EXPECT_EQ(stack.topMostViewController(), nullptr);
}

TEST_F(PresentationStackTest, DestroyedScreensDropOutOfTheChain)
{
    stack.addWindow(&first, &firstRoot);
    stack.setWindowKey(&first, true);
    {
        // sheet is destroyed at the end of this block while still presented, and the chain drops
        // it.
        QObject sheet;
        stack.present(&sheet);
        EXPECT_EQ(stack.topMostViewController(), &sheet);
    }
    EXPECT_EQ(stack.topMostViewController(), &firstRoot);
}

/*
 * Checks CloudRoute as a value made by its factory functions. A table of route pairs holds ==,
 * qHash and QSet to one expected answer. kind() must name the factory a route came from, and a
 * default-made route counts as a transfer. folder() and screenTitle() must give back what the
 * route was made with; an empty Dropbox or OneDrive title falls back to the service's name, but an
 * empty Drive title stays empty.
 */
#include "import/CloudRoute.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {
// One row of the equality table. `equal` is the expected result of a == b, and the hash and set
// checks in the test must give that same answer.
struct RoutePair {
    const char* name;
    CloudRoute a;
    CloudRoute b;
    bool equal;
};

// Equal routes must hash alike; these unequal ones must not, which catches a hash that leaves out
// the case or a carried string.
const RoutePair pairs[] = {
    { "transfer equals transfer", CloudRoute::transfer(), CloudRoute::transfer(), true },
    { "transfer is no empty Dropbox folder", CloudRoute::transfer(), CloudRoute::dropboxFolder("", ""), false },
    { "Dropbox root is not a Dropbox folder of the same title", CloudRoute::dropboxFolder("", "Dropbox"),
        CloudRoute::dropboxFolder("/music", "Dropbox"), false },
    { "Dropbox folders of equal path and title", CloudRoute::dropboxFolder("/music", "Music"),
        CloudRoute::dropboxFolder("/music", "Music"), true },
    { "Drive folders of one id and two titles", CloudRoute::driveFolder("abc", "Rock"),
        CloudRoute::driveFolder("abc", "Jazz"), false },
    { "Drive roots", CloudRoute::driveFolder("root", "Google Drive"), CloudRoute::driveFolder("root", "Google Drive"),
        true },
    { "same strings, other case", CloudRoute::driveFolder("root", "OneDrive"),
        CloudRoute::oneDriveFolder("root", "OneDrive"), false },
    { "path and title are not interchangeable", CloudRoute::dropboxFolder("a", "b"),
        CloudRoute::dropboxFolder("b", "a"), false },
    { "OneDrive items of two ids", CloudRoute::oneDriveFolder("1", "Songs"), CloudRoute::oneDriveFolder("2", "Songs"),
        false },
};
} // namespace

TEST(CloudRouteTest, EqualityAndHashFollowTheCaseAndItsStrings)
{
    for (const RoutePair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        // Both orders are compared, so an operator== that looks at only one side's case or strings
        // gives two different answers.
        EXPECT_EQ(pair.a == pair.b, pair.equal);
        EXPECT_EQ(pair.b == pair.a, pair.equal);
        // Both sides use the same seed of 7. Unequal rows must hash apart here, which is stricter
        // than QHash itself needs, since it only requires equal keys to hash alike.
        EXPECT_EQ(qHash(pair.a, 7) == qHash(pair.b, 7), pair.equal);
        // Building a QSet runs hash and equality together: two equal routes collapse to one
        // element, and two unequal ones stay as two.
        EXPECT_EQ(QSet<CloudRoute>({ pair.a, pair.b }).size(), pair.equal ? 1 : 2);
    }
}

TEST(CloudRouteTest, KindNamesTheCase)
{
    EXPECT_EQ(CloudRoute::transfer().kind(), "transfer");
    EXPECT_EQ(CloudRoute::dropboxFolder("", "Dropbox").kind(), "dropboxFolder");
    EXPECT_EQ(CloudRoute::driveFolder("root", "Google Drive").kind(), "driveFolder");
    EXPECT_EQ(CloudRoute::oneDriveFolder("root", "OneDrive").kind(), "oneDriveFolder");
    // A default-constructed route counts as a transfer.
    EXPECT_EQ(CloudRoute().kind(), "transfer");
}

TEST(CloudRouteTest, ScreensAreMadeWithTheFolderAndATitleThatNamesTheServiceWhenEmpty)
{
    struct Case {
        CloudRoute route;
        QString folder;
        QString screenTitle;
    };
    // Each row is the route, then its expected folder(), then its expected screenTitle(). For
    // example, dropboxFolder("/live/2019", "") has the title "Dropbox", while driveFolder("f1",
    // "") keeps "".
    const Case cases[] = {
        { CloudRoute::transfer(), "", "" },
        { CloudRoute::dropboxFolder("", "Dropbox"), "", "Dropbox" },
        { CloudRoute::dropboxFolder("/live/2019", ""), "/live/2019", "Dropbox" },
        { CloudRoute::dropboxFolder("/live", "Live"), "/live", "Live" },
        { CloudRoute::driveFolder("root", "Google Drive"), "root", "Google Drive" },
        { CloudRoute::driveFolder("f1", ""), "f1", "" },
        { CloudRoute::oneDriveFolder("root", "OneDrive"), "root", "OneDrive" },
        { CloudRoute::oneDriveFolder("A1!2", ""), "A1!2", "OneDrive" },
        { CloudRoute::oneDriveFolder("A1!3", "Albums"), "A1!3", "Albums" },
    };
    for (const Case& c : cases) {
        // Labels each case by kind and folder, for example "oneDriveFolder A1!2".
        SCOPED_TRACE(qPrintable(c.route.kind() + ' ' + c.folder));
        EXPECT_EQ(c.route.folder(), c.folder);
        EXPECT_EQ(c.route.screenTitle(), c.screenTitle);
    }
}

/*
 * Tests how one decoded Graph children page becomes the list of OneDrive entries: which items are
 * kept, in what order, and with which fields. entries() builds the page with graph::page, decodes
 * it, and fails the test if decoding gives error text instead of a page. names() reduces a listing
 * to its names for comparison.
 */
#include "import/cloud/OneDriveEntry.h"
#include "support/GraphPages.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
using graph::file;
using graph::page;

// The entries of one page of these items, as Graph sends it.
QList<OneDriveEntry> entries(const QList<QByteArray>& items)
{
    // The variant holds either the decoded page or the error text from decoding.
    std::variant<DriveChildrenPage, QString> decoded = decodeDriveChildrenPage(page(items));
    const auto* decodedPage = std::get_if<DriveChildrenPage>(&decoded);
    EXPECT_NE(decodedPage, nullptr);
    // An empty list on failure lets the test go on after the EXPECT has already been recorded.
    return decodedPage ? oneDriveEntries(decodedPage->value) : QList<OneDriveEntry> {};
}

QStringList names(const QList<OneDriveEntry>& entries)
{
    QStringList names;
    for (const OneDriveEntry& e : entries)
        names << e.name;
    return names;
}
} // namespace

TEST(OneDriveEntries, ListsFoldersThenFilesEachSortedCaseInsensitivelyAndStably)
{
    // Fixes the default locale so that the case-insensitive order checked below does not depend on
    // the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QList<OneDriveEntry> listed
        = entries({ file("1", "b.mp3"), R"({"id":"2","name":"c","folder":{"childCount":3}})", file("3", "A.mp3"),
            R"({"id":"4","name":"B","folder":{}})", file("5", "a.mp3") });
    // Folders come first (B, c), then files. A.mp3 and a.mp3 compare equal ignoring case, and the
    // stable sort keeps their input order: id 3 before id 5.
    EXPECT_EQ(names(listed), QStringList({ "B", "c", "A.mp3", "a.mp3", "b.mp3" }));
    // A folder whose folder object is empty gets nullopt in both optional fields.
    EXPECT_EQ(listed.at(0), (OneDriveEntry { "4", "B", true, std::nullopt, std::nullopt }));
    EXPECT_EQ(listed.at(1).childCount, 3);
}

TEST(OneDriveEntries, AFileCarriesItsSizeWhenGraphGivesIt)
{
    const QList<OneDriveEntry> listed
        = entries({ file("1", "big.mp3", R"(,"size":12345678901)"), file("2", "none.mp3") });
    ASSERT_EQ(listed.size(), 2);
    // 12345678901 is beyond the 32-bit range, so the size must be kept as 64 bits.
    EXPECT_EQ(listed.at(0).size, 12345678901);
    EXPECT_EQ(listed.at(1).size, std::nullopt);
}

TEST(OneDriveEntries, KeepsFoldersAndAudioFilesByMimeTypeOrElseExtension)
{
    struct Case {
        QByteArray item;
        bool listed;
    };
    // The mime type is matched case-sensitively, while the extension fallback ignores case:
    // upper.bin with Audio/mpeg is dropped, but upper.m4a and Song.MP3 are kept. A missing, null
    // or unparseable download address drops a file, and a folder is kept even when it also has a
    // file object.
    const Case cases[] = {
        { file("1", "Song.MP3", R"(,"file":{"mimeType":"application/octet-stream"})"), true },
        { file("2", "voice.amr", R"(,"file":{"mimeType":"audio/amr"})"), true },
        { file("3", "notes.txt", R"(,"file":{"mimeType":"text/plain"})"), false },
        { file("4", "track.opus", R"(,"file":{})"), false },
        { file("5", "upper.bin", R"(,"file":{"mimeType":"Audio/mpeg"})"), false },
        { file("6", "upper.m4a", R"(,"file":{"mimeType":"Audio/mpeg"})"), true },
        { file("7", "mp3"), false },
        { file("8", "aac", R"(,"file":{"mimeType":"audio/aac"})"), true },
        { file("9", "nulls.flac", R"(,"file":{"mimeType":null},"folder":null)"), true },
        { R"({"id":"10","name":"no-address.mp3","file":{"mimeType":"audio/mpeg"}})", false },
        { R"({"id":"11","name":"null-address.mp3","@microsoft.graph.downloadUrl":null})", false },
        { R"({"id":"12","name":"bad-address.mp3","@microsoft.graph.downloadUrl":"http://exa mple/%zz"})", false },
        { R"({"id":"13","name":"both","folder":{"childCount":0},"file":{"mimeType":"audio/mpeg"}})", true },
        { R"({"id":"14","name":"nocount.mp3","folder":{"childCount":null}})", true },
    };
    QList<QByteArray> items;
    QStringList expected;
    for (const Case& c : cases) {
        items << c.item;
        if (c.listed)
            expected << QString::fromUtf8(c.item.mid(c.item.indexOf(R"("name":")") + 8).split('"').first());
    }
    const QList<OneDriveEntry> listed = entries(items);
    QStringList got = names(listed);
    // Both lists are sorted because the listing puts folders first; that order is checked
    // separately.
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
    for (const OneDriveEntry& e : listed) {
        if (e.name == "both" || e.name == "nocount.mp3") {
            EXPECT_TRUE(e.isFolder);
            EXPECT_FALSE(e.downloadURL);
        }
    }
    // The kept folders sort as "both" (childCount 0) then "nocount.mp3" (null count), so they are
    // the first two entries.
    EXPECT_EQ(listed.first().childCount, 0);
    EXPECT_EQ(listed.at(1).childCount, std::nullopt);
}

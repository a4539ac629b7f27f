/*
 * Checks that PlaylistsModel equality and qHash follow the id alone, with name and count ignored.
 */
#include "store/PlaylistsModel.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {
TEST(PlaylistsModel, IsEqualByIdAlone)
{
    const PlaylistsModel morning(3, QStringLiteral("Morning"), QStringLiteral("4"));
    const PlaylistsModel sameRow(3, QStringLiteral("Renamed"), QStringLiteral("5"));
    const PlaylistsModel other(4, QStringLiteral("Morning"), QStringLiteral("4"));
    const PlaylistsModel noId(std::nullopt, QStringLiteral("Morning"), QStringLiteral("4"));
    const PlaylistsModel anotherNoId(std::nullopt, QStringLiteral("Evening"), std::nullopt);

    EXPECT_EQ(morning, sameRow);
    EXPECT_EQ(qHash(morning), qHash(sameRow));
    EXPECT_NE(morning, other);
    // A model without an id never equals one with an id.
    EXPECT_NE(morning, noId);
    EXPECT_EQ(noId, anotherNoId);
    EXPECT_EQ(qHash(noId), qHash(anotherNoId));
    // Five models collapse to three set entries: id 3, id 4, and no id.
    EXPECT_EQ((QSet<PlaylistsModel> { morning, sameRow, other, noId, anotherNoId }).size(), 3);
}
} // namespace

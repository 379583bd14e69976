/*
 * Checks the pictures the program draws for cursors: for each drawn kind the rows share one width
 * within 32 x 32, hold only 'X', '.' and space, and the hot spot falls on a non-space pixel. The
 * system's own arrow, I-beam and hand yield no rows, and creating them as drawn cursors returns 0.
 */
#include "Platform/Window/Sdl/SdlDrawnCursors.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using Platform::SystemCursor;

void PrintTo(SystemCursor kind, std::ostream* os)
{
    *os << "cursor " << static_cast<int>(kind);
}

class DrawnCursorPicture : public testing::TestWithParam<SystemCursor>
{
};

// Rows of one width within SDL's 32 x 32, only the three pixel kinds, the hot spot on a drawn pixel.
TEST_P(DrawnCursorPicture, IsAWellFormedPictureWithItsHotSpotOnIt)
{
    const Platform::CursorPicture picture = Platform::GetDrawnCursorPicture(GetParam());
    // Stops the test here, since an empty picture would leave rows[0] out of range.
    ASSERT_FALSE(picture.rows.empty());
    const size_t width = picture.rows[0].size();
    EXPECT_LE(width, 32u);
    EXPECT_LE(picture.rows.size(), 32u);
    for (const std::string_view row : picture.rows)
    {
        EXPECT_EQ(row.size(), width) << row;
        // find_first_not_of gives npos only when every character of the row is one of the three.
        EXPECT_EQ(row.find_first_not_of("X. "), std::string_view::npos) << row;
    }
    ASSERT_GE(picture.hotX, 0);
    ASSERT_GE(picture.hotY, 0);
    ASSERT_LT(size_t(picture.hotX), width);
    // These bounds are assertions, so the indexing below never runs out of range; rows are indexed
    // by y first, then by x.
    ASSERT_LT(size_t(picture.hotY), picture.rows.size());
    EXPECT_NE(picture.rows[size_t(picture.hotY)][size_t(picture.hotX)], ' ');
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawnCursorPicture,
                         testing::Values(SystemCursor::UpArrow, SystemCursor::Help));

TEST(DrawnCursors, TheSystemsOwnCursorsAreNotDrawn)
{
    for (const SystemCursor kind : {SystemCursor::Arrow, SystemCursor::IBeam, SystemCursor::Hand})
    {
        EXPECT_TRUE(Platform::GetDrawnCursorPicture(kind).rows.empty()) << static_cast<int>(kind);
        EXPECT_EQ(Platform::CreateDrawnCursor(kind), 0u) << static_cast<int>(kind);
    }
}

// The up arrow's tip is its hot spot: the row of the tip holds one pixel.
TEST(DrawnCursors, TheUpArrowPointsUpFromItsHotSpot)
{
    const Platform::CursorPicture picture = Platform::GetDrawnCursorPicture(SystemCursor::UpArrow);
    ASSERT_FALSE(picture.rows.empty());
    EXPECT_EQ(picture.hotY, 0);
    // The first and the last drawn column of the top row are both hotX.
    EXPECT_EQ(picture.rows[0].find_first_not_of(' '), size_t(picture.hotX));
    EXPECT_EQ(picture.rows[0].find_last_not_of(' '), size_t(picture.hotX));
}

} // namespace

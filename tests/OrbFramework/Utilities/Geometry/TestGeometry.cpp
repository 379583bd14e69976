/*
 * Checks the geometry helpers at their numeric edges. Doubles and floats are rounded to 32-bit
 * integers with halves sent away from zero, and out-of-range or NaN values saturate. Points and
 * rectangles convert between int, float and double field by field. Rectangles intersect without
 * wrapping past the 32-bit range, and rectangles and points snap to whole pixels. Each table test
 * streams its input into the failure message so a failing row can be found.
 */
#include "OrbFramework/Utilities/Geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Orb::PointD;
using Orb::PointI;
using Orb::RectD;
using Orb::RectI;

TEST(RoundToInt32, HalvesAwayFromZeroAndSaturates)
{
    // NaN has no integer value, and the table expects it to land on INT32_MIN, the same as the
    // most negative inputs.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<double, int32_t>> cases = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999, 2},
        {-2.4999, -2},
        {0.0, 0},
        {-0.4, 0},
        {2147483647.4, 2147483647},
        {2147483648.0, 2147483647},
        {1e300, 2147483647},
        {std::numeric_limits<double>::infinity(), 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.4, -2147483647 - 1},
        {-1e300, -2147483647 - 1},
        {nan, -2147483647 - 1},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Orb::RoundToInt32(value), expected) << value;
}

TEST(RectT, DoubleToIntegerConvertsEachValue)
{
    // Assigning a RectD to a RectI rounds each field on its own: 0.5 becomes 1, -0.5 becomes -1,
    // 10.49 becomes 10, and 2^31 saturates at INT32_MAX.
    const RectI converted = RectD(0.5, -0.5, 10.49, 2147483648.0);
    EXPECT_EQ(converted, RectI(1, -1, 10, 2147483647));
}

TEST(PointT, ConversionsAndAxisAccess)
{
    EXPECT_EQ(PointD(1.5, -1.5).ToInt(), PointI(2, -2));
    EXPECT_EQ(PointI(3, -4).ToDouble(), PointD(3.0, -4.0));
    PointD point(1.0, 2.0);
    EXPECT_EQ(&point[0], &point.x);
    EXPECT_EQ(&point[1], &point.y);
    // Index 0 is x and every other index, 2 included, reaches y.
    EXPECT_EQ(&point[2], &point.y) << "any other axis is y";
    point[0] = 7.0;
    EXPECT_EQ(point.x, 7.0);
}

TEST(RectT, IntegerIntersection)
{
    struct Case
    {
        RectI a;
        RectI b;
        RectI expected;
        bool notEmpty;
    };
    // The expected x is the larger left edge, and the width is the smaller right edge minus it.
    // For {0,0,10,10} and {20,20,5,5}: x = 20, right = min(10, 25) = 10, so width = -10. A width
    // or height of 0 or less returns false, but the rectangle is still written.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, false},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, -10, -10}, false},
        {{0, 0, 10, 10}, {2, 2, 1, 1}, {2, 2, 1, 1}, true},
        {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, true},
        // Edges beyond the 32-bit range do not wrap around.
        {{2147483600, 0, 100, 10}, {2147483600, 0, 200, 10}, {2147483600, 0, 100, 10}, true},
        {{-2147483647 - 1, 0, -10, 5}, {0, 0, 5, 5}, {0, 0, -2147483647 - 1, 5}, false},
    };
    for (const auto& c : cases)
    {
        // Filled with -1 so that every row proves Intersect writes out, even when it returns
        // false.
        RectI out(-1, -1, -1, -1);
        EXPECT_EQ(RectI::Intersect(out, c.a, c.b), c.notEmpty);
        EXPECT_EQ(out, c.expected) << out.x << "," << out.y << "," << out.width << "," << out.height;
    }
}

TEST(RectT, DoubleIntersection)
{
    RectD out;
    EXPECT_FALSE(RectD::Intersect(out, RectD(0, 0, 1, 1), RectD(1, 0, 1, 1))) << "touching only";
    EXPECT_EQ(out.width, 0.0);
    EXPECT_TRUE(RectD::Intersect(out, RectD(0, 0, 1, 1), RectD(0.5, 0.25, 1, 1)));
    EXPECT_EQ(out, RectD(0.5, 0.25, 0.5, 0.75));
    // 1 - 1e-17 rounds to exactly 1.0 as a double, so the rectangles only touch. 1 - 1e-15 leaves
    // an overlap near 1.1e-15, which is above 2^-52 and counts.
    EXPECT_FALSE(RectD::Intersect(out, RectD(0, 0, 1, 1), RectD(1 - 1e-17, 0, 1, 1))) << "not above 2^-52";
    EXPECT_TRUE(RectD::Intersect(out, RectD(0, 0, 1, 1), RectD(1 - 1e-15, 0, 1, 1)));
}

TEST(RectT, SnapToPixels)
{
    struct Case
    {
        RectD rect;
        RectD expected;
    };
    // Negative sizes are flipped first, then both edges are floored. {1.5, 0, -1, 2} spans
    // 0.5..1.5, giving left 0 and right 1. {0.2, 0.2, 0.6, 0.6} spans 0.2..0.8, and both edges
    // floor to 0, so the rectangle collapses to zero size.
    const std::vector<Case> cases = {
        {{0.5, 0.5, 1.0, 1.0}, {0, 0, 1, 1}},         {{1.5, 0, -1.0, 2.0}, {0, 0, 1, 2}},
        {{-0.5, -0.5, 1.0, 1.0}, {-1, -1, 1, 1}},     {{0.2, 0.2, 0.6, 0.6}, {0, 0, 0, 0}},
        {{1.0 - 1e-16, 2.0, 1.0, 1.0}, {1, 2, 1, 1}}, // just below a whole number counts as it
        {{-1.0, -2.0, 0.0, 0.0}, {-1, -2, 0, 0}},     {{3.7, 0, 0.2, 0}, {3, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        RectD rect = c.rect;
        rect.SnapToPixels();
        EXPECT_EQ(rect, c.expected) << c.rect.x << "," << c.rect.y << "," << c.rect.width << ","
                                    << c.rect.height << " -> " << rect.x << "," << rect.y << "," << rect.width
                                    << "," << rect.height;
    }
}

TEST(RectT, SnapToPixelsOfValuesNoIntegerHolds)
{
    // Neither 1e300 nor NaN fits a 64-bit integer; the test expects both to come out as -2^63.
    RectD rect(1e300, std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0);
    rect.SnapToPixels(); // defined results, no undefined conversion
    EXPECT_EQ(rect.x, -9223372036854775808.0);
    EXPECT_EQ(rect.y, -9223372036854775808.0);
}

TEST(PointT, FloatAndDoubleConversionsSaturate)
{
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float value;
        int32_t expected;
    } floats[] = {
        {2.5f, 3},
        {-2.5f, -3},
        {0.49f, 0},
        {2147483648.0f, 2147483647},
        {3e9f, 2147483647},
        {-2147483648.0f, -2147483647 - 1},
        {-3e9f, -2147483647 - 1},
        {nanF, -2147483647 - 1},
    };
    for (const auto& c : floats)
        EXPECT_EQ(Orb::PointF(c.value, 0.0f).ToInt().x, c.expected) << c.value;

    EXPECT_EQ(PointD(3e9, std::numeric_limits<double>::quiet_NaN()).ToInt(),
              PointI(2147483647, -2147483647 - 1));
    // Double-to-float conversion saturates at ±2^23 (8388608), and float-to-double at ±2^52,
    // rather than carrying 1e10 or 1e30 across.
    EXPECT_EQ(PointD(1e10, -1e10).ToFloat(), Orb::PointF(8388608.0f, -8388608.0f));
    EXPECT_EQ(PointD(1.25, -7.5).ToFloat(), Orb::PointF(1.25f, -7.5f));
    EXPECT_EQ(Orb::PointF(1e30f, -1e30f).ToDouble(), PointD(4503599627370496.0, -4503599627370496.0));
    EXPECT_EQ(Orb::PointF(0.5f, -3.0f).ToDouble(), PointD(0.5, -3.0));
}

TEST(PointT, RoundKeepsDoublesAndSendsHalvesAwayFromZero)
{
    const struct
    {
        double value;
        double expected;
    } cases[] = {{2.5, 3.0}, {-2.5, -3.0}, {2.4999, 2.0}, {-0.4, 0.0}, {1e15 + 0.5, 1e15 + 1}, {-0.0, 0.0}};
    for (const auto& c : cases)
    {
        PointD point(c.value, c.value);
        point.Round();
        EXPECT_EQ(point.x, c.expected) << c.value;
        EXPECT_EQ(point.y, c.expected) << c.value;
    }
}

TEST(RectT, FloatAndIntegerRectanglesConvertFieldByField)
{
    const RectI fromFloat = Orb::RectF(0.5f, -0.5f, 10.49f, 3e9f);
    EXPECT_EQ(fromFloat, RectI(1, -1, 10, 2147483647));
    // Integer-to-float conversion clamps to ±2^23 the same way points do, so 20000000 becomes
    // 8388608.
    const Orb::RectF toFloat = RectI(1, -2, 20000000, -20000000);
    EXPECT_EQ(toFloat, Orb::RectF(1.0f, -2.0f, 8388608.0f, -8388608.0f));
    const RectD toDouble = RectI(2147483647, -2147483647 - 1, 5, 6);
    EXPECT_EQ(toDouble, RectD(2147483647.0, -2147483648.0, 5.0, 6.0));
}

TEST(RectT, FloatSnapUsesTheSinglePrecisionTolerance)
{
    // Width -1 flips to span 0.5..1.5 and floors to 0..1. Height 3.7 spans 2..5.7 and floors to
    // 2..5, giving height 3.
    Orb::RectF rect(1.5f, 2.0f, -1.0f, 3.7f);
    rect.SnapToPixels();
    EXPECT_EQ(rect, Orb::RectF(0, 2, 1, 3));

    // 1.0f - 5e-8f rounds to the float just below 1, about 6e-8 away, which is inside 2^-23 (about
    // 1.2e-7).
    Orb::RectF nearlyWhole(1.0f - 5e-8f, 0.0f, 2.0f, 1.0f);
    nearlyWhole.SnapToPixels();
    EXPECT_EQ(nearlyWhole.x, 1.0f) << "within 2^-23 below a whole number counts as it";

    // A point snaps by flooring each axis: 2.99 becomes 2 and -0.5 becomes -1.
    Orb::PointF corner(2.99f, -0.5f);
    corner.SnapToPixels();
    EXPECT_EQ(corner, Orb::PointF(2.0f, -1.0f));
}

#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using Orb::RectI;
using Orb::RectRegion;

namespace
{

// The region's rectangles in list order, as (x, y, width, height).
std::vector<RectI> Rects(const RectRegion& region)
{
    Orb::ArrayBuffer<RectI> rects;
    region.GetRects(rects);
    return std::vector<RectI>(rects.GetData(), rects.GetData() + rects.GetCount());
}

// Covered pixels of a 64 x 64 field, and whether any pixel is covered twice.
struct Coverage
{
    std::vector<int> count = std::vector<int>(64 * 64, 0);
    bool overlap = false;
    bool operator==(const Coverage& other) const
    {
        for (size_t i = 0; i < count.size(); ++i)
            if ((count[i] != 0) != (other.count[i] != 0))
                return false;
        return true;
    }
};

Coverage Cover(const RectRegion& region)
{
    Coverage coverage;
    for (const RectRegion::Node* node = region.GetHead(); node != nullptr; node = node->next)
        for (int y = node->top; y < node->bottom; ++y)
            for (int x = node->left; x < node->right; ++x)
                if (++coverage.count[size_t(y * 64 + x)] > 1)
                    coverage.overlap = true;
    return coverage;
}

} // namespace

TEST(RectRegion, AddingKeepsRectanglesDisjointAndTheNewOneWhole)
{
    RectRegion region;
    region.AddRect(5, 5, 5, 10);
    region.AddRect(5, 10, 8, 3);
    EXPECT_TRUE(region.IsEmpty()) << "empty and inverted rectangles change nothing";

    region.AddRect(2, 2, 4, 4);
    region.AddRect(0, 0, 10, 10);
    EXPECT_EQ(Rects(region), (std::vector<RectI>{{0, 0, 10, 10}}))
        << "a covering rectangle removes the old one";

    region.AddRect(3, 3, 6, 6);
    // The old area split around the new rectangle: pieces right, left, bottom, top, then the new one first.
    EXPECT_EQ(Rects(region),
              (std::vector<RectI>{{3, 3, 3, 3}, {6, 3, 4, 3}, {0, 3, 3, 3}, {0, 6, 10, 4}, {0, 0, 10, 3}}));
    const Coverage coverage = Cover(region);
    EXPECT_FALSE(coverage.overlap);
    int covered = 0;
    for (int c : coverage.count)
        covered += c;
    EXPECT_EQ(covered, 100);
}

TEST(RectRegion, DoubleRectanglesRoundTheirEdgesByTruncatingHalfAdded)
{
    const struct
    {
        Orb::RectD rect;
        RectI expected;
    } cases[] = {
        {{-1.2, 0, 5, 5}, {0, 0, 5, 5}}, // -0.7 truncates to 0
        {{1.5, 2.49, 3.5, 1.5}, {2, 2, 4, 2}},
        {{0, 0, 0.4, 5}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        RectRegion region;
        region.AddRect(c.rect);
        const std::vector<RectI> rects = Rects(region);
        if (c.expected.width == 0)
            EXPECT_TRUE(rects.empty());
        else
            EXPECT_EQ(rects, std::vector<RectI>{c.expected}) << c.rect.x;
    }
}

TEST(RectRegion, SubtractIntersectAndAppend)
{
    RectRegion region;
    region.AddRect(0, 0, 10, 10);
    RectRegion::Node* collected = nullptr;
    region.SubtractRect(8, 8, 20, 20, &collected);
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(collected->left, 8);
    EXPECT_EQ(collected->bottom, 10);
    EXPECT_EQ(collected->next, nullptr);
    RectRegion::FreeNode(collected);
    EXPECT_EQ(Rects(region), (std::vector<RectI>{{0, 8, 8, 2}, {0, 0, 10, 8}}));

    RectRegion other;
    other.AddRect(5, 5, 30, 30);
    region.Intersect(other);
    Coverage expected;
    for (int y = 5; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            if (!(x >= 8 && y >= 8))
                expected.count[size_t(y * 64 + x)] = 1;
    EXPECT_EQ(Cover(region), expected);

    RectRegion list;
    RectRegion source;
    source.AddRect(0, 0, 1, 1);
    source.AddRect(2, 0, 3, 1);
    list.Append(source);
    // Copies pushed at the head: the source's order reversed.
    EXPECT_EQ(Rects(list), (std::vector<RectI>{{0, 0, 1, 1}, {2, 0, 1, 1}}));
    list.Append(source);
    EXPECT_EQ(list.GetCount(), 4) << "append does not remove overlap";

    list.SubtractRegion(source);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(RectRegion, SubtractingAnEmptyRectangleRemovesNothing)
{
    for (const RectI& edges : {RectI(0, 5, 10, 5), RectI(5, 0, 5, 10), RectI(8, 8, 2, 2)})
    {
        RectRegion region;
        region.AddRect(0, 0, 10, 10);
        region.SubtractRect(edges.x, edges.y, edges.width, edges.height);
        EXPECT_EQ(Rects(region), (std::vector<RectI>{{0, 0, 10, 10}})) << "no empty pieces";
    }
}

TEST(RectRegion, QueriesBoundsOffsetAndIntersection)
{
    RectRegion region;
    int32_t l = 1, t = 1, r = 1, b = 1;
    EXPECT_FALSE(region.GetBounds(l, t, r, b));
    EXPECT_EQ(l | t | r | b, 0);
    EXPECT_FALSE(region.IntersectsRect(0, 0, 100, 100));

    region.AddRect(10, 10, 20, 20);
    region.AddRect(30, 5, 40, 8);
    region.Offset(0, 0);
    EXPECT_TRUE(region.GetBounds(l, t, r, b));
    EXPECT_EQ(RectI(l, t, r, b), RectI(10, 5, 40, 20));
    region.Offset(-10, 5);
    EXPECT_TRUE(region.GetBounds(l, t, r, b));
    EXPECT_EQ(RectI(l, t, r, b), RectI(0, 10, 30, 25));

    EXPECT_TRUE(region.IntersectsRect(9, 24, 11, 40));
    EXPECT_FALSE(region.IntersectsRect(10, 15, 20, 25)) << "touching edges do not overlap";
    EXPECT_TRUE(region.IntersectsRectAt({5, 5, 1, 1}, {0, 10}));
    EXPECT_FALSE(region.IntersectsRectAt({-50, -50, 40, 40}, {0, 0})) << "clamped to zero width";
    EXPECT_FALSE(region.IntersectsRectAt({5, 15, 1e-17, 5}, {0, 0}));
    EXPECT_TRUE(region.IntersectsRectAt({-5, -5, 1e300, 1e300}, {0, 0})) << "clamped to the int range";
}

TEST(RectRegion, NormalizeMergesAndBands)
{
    struct Case
    {
        std::vector<RectI> added; // as edges (left, top, right, bottom), added in order
        std::vector<RectI> expected;
    };
    const std::vector<Case> cases = {
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {{{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},
        {{{0, 0, 10, 20}, {10, 5, 20, 15}}, {{0, 0, 10, 5}, {0, 5, 20, 10}, {0, 15, 10, 5}}},
        // Three in a row and a column of three become one rectangle each.
        {{{20, 0, 30, 5}, {0, 0, 10, 5}, {10, 0, 20, 5}}, {{0, 0, 30, 5}}},
        {{{0, 10, 5, 20}, {0, 0, 5, 10}, {0, 20, 5, 30}}, {{0, 0, 5, 30}}},
        {{{0, 0, 5, 5}, {10, 0, 15, 5}}, {{0, 0, 5, 5}, {10, 0, 5, 5}}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        RectRegion region;
        for (const RectI& edges : cases[i].added)
            region.AddRect(edges.x, edges.y, edges.width, edges.height);
        region.Normalize();
        EXPECT_EQ(Rects(region), cases[i].expected) << "case " << i;
    }
}

TEST(RectRegion, NormalizeKeepsTheAreaOfRandomRegions)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coordinate(0, 63);
    for (int round = 0; round < 200; ++round)
    {
        RectRegion region;
        for (int i = 0; i < 12; ++i)
        {
            const int a = coordinate(random), b = coordinate(random), c = coordinate(random),
                      d = coordinate(random);
            if (i % 4 == 3)
                region.SubtractRect(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
            else
                region.AddRect(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
        }
        const Coverage before = Cover(region);
        ASSERT_FALSE(before.overlap) << "round " << round;
        region.Normalize();
        const Coverage after = Cover(region);
        ASSERT_FALSE(after.overlap) << "round " << round;
        ASSERT_TRUE(after == before) << "round " << round;
        for (const RectRegion::Node* node = region.GetHead(); node != nullptr; node = node->next)
        {
            ASSERT_LT(node->left, node->right);
            ASSERT_LT(node->top, node->bottom);
        }
    }
}

TEST(RectRegion, PoolHandsOutItsSlotsThenTheHeapAndTakesBackOnlyItsOwn)
{
    ASSERT_EQ(RectRegion::GetPoolStatistics().liveCount, 0u) << "no region of another test is alive";
    std::vector<RectRegion::Node*> pool;
    // Drain the pool (it is made on the first request).
    do
        pool.push_back(RectRegion::AllocNode());
    while (RectRegion::GetPoolStatistics().freeCount != 0);
    ASSERT_EQ(pool.size(), RectRegion::kPoolSize);
    const std::set<RectRegion::Node*> slots(pool.begin(), pool.end());

    std::vector<RectRegion::Node*> heap;
    for (int i = 0; i < 64; ++i)
        heap.push_back(RectRegion::AllocNode());
    EXPECT_EQ(RectRegion::GetPoolStatistics().liveCount, RectRegion::kPoolSize + 64);
    EXPECT_GE(RectRegion::GetPoolStatistics().peakCount, RectRegion::kPoolSize + 64);
    for (RectRegion::Node* node : heap)
    {
        EXPECT_EQ(slots.count(node), 0u) << "beyond 512 nodes come from the heap";
        EXPECT_EQ(node->next, nullptr);
    }

    // Heap nodes, wherever they lie, are deleted rather than filed as slots.
    RectRegion::FreeNode(pool[7]);
    for (RectRegion::Node* node : heap)
        RectRegion::FreeNode(node);
    EXPECT_EQ(RectRegion::GetPoolStatistics().freeCount, 1u);

    // Freed slots come back oldest first.
    RectRegion::FreeNode(pool[3]);
    RectRegion::FreeNode(pool[100]);
    EXPECT_EQ(RectRegion::AllocNode(), pool[7]);
    EXPECT_EQ(RectRegion::AllocNode(), pool[3]);
    EXPECT_EQ(RectRegion::AllocNode(), pool[100]);
    for (RectRegion::Node* node : pool)
        RectRegion::FreeNode(node);
    const RectRegion::PoolStatistics after = RectRegion::GetPoolStatistics();
    EXPECT_EQ(after.freeCount, RectRegion::kPoolSize);
    EXPECT_EQ(after.liveCount, 0u);

    std::set<RectRegion::Node*> again;
    for (uint32_t i = 0; i < RectRegion::kPoolSize; ++i)
        again.insert(RectRegion::AllocNode());
    EXPECT_EQ(again, slots) << "the ring holds exactly the pool's own slots";
    for (RectRegion::Node* node : again)
        RectRegion::FreeNode(node);
}

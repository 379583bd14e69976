/*
 * Tests RectRegion, a linked list of rectangles. Small cases are checked against exact node lists,
 * and many random sequences of operations are checked against pixel grids; the node pool the
 * region allocates from is tested as well. The helpers turn a region into its rectangle list
 * (Rects), a 64 x 64 coverage count (Cover) or a grid with margins (GridOf). Agrees then compares
 * pixels, overlap, empty nodes, count, emptiness, bounds and both intersection queries with the
 * grid. Node lists handed back by subtractions belong to the test and are returned with FreeNode.
 * The pool test needs no node to be live when it starts.
 */
#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <set>
#include <vector>

using Orb::RectI;
using Orb::RectRegion;

namespace
{

// The region's rectangles in list order, as (x, y, width, height).
std::vector<RectI> Rects(const RectRegion& region)
{
    // GetRects fills an ArrayBuffer; copying it into a vector lets EXPECT_EQ compare whole lists.
    Orb::ArrayBuffer<RectI> rects;
    region.GetRects(rects);
    return std::vector<RectI>(rects.GetData(), rects.GetData() + rects.GetCount());
}

// Covered pixels of a 64 x 64 field, and whether any pixel is covered twice.
struct Coverage
{
    // Holds counts rather than flags, so overlap can be found while covering. Cover assumes every
    // node lies inside pixels 0..63.
    std::vector<int> count = std::vector<int>(64 * 64, 0);
    bool overlap = false;
    // Compares only whether each pixel is covered, ignoring the counts and the overlap flag, so an
    // expected Coverage with 1s matches however many nodes cover a pixel.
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
    // AddRect takes edges (left, top, right, bottom). (5,5,5,10) has zero width, and (5,10,8,3)
    // has its bottom above its top.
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
    // The pieces add up to 9 + 12 + 9 + 40 + 30 = 100 pixels, each covered once, which is the
    // whole 10 x 10 area.
    int covered = 0;
    for (int c : coverage.count)
        covered += c;
    EXPECT_EQ(covered, 100);
}

TEST(RectRegion, DoubleRectanglesRoundTheirEdgesByTruncatingHalfAdded)
{
    // Each of x, y, width and height becomes int(v + 0.5), truncated toward zero. So 1.5 gives 2,
    // 2.49 gives 2, 3.5 gives 4, and a 0.4 width gives 0, which adds nothing.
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
        // An expected width of 0 marks a rectangle that rounds to empty, so the region must have
        // no nodes.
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
    // Removing (8,8)-(20,20) from (0,0)-(10,10) cuts off the 2 x 2 corner. Because a list pointer
    // is passed, the removed part comes back as one node that the caller owns and frees below.
    region.SubtractRect(8, 8, 20, 20, &collected);
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(collected->left, 8);
    EXPECT_EQ(collected->bottom, 10);
    EXPECT_EQ(collected->next, nullptr);
    RectRegion::FreeNode(collected);
    // The remainder is a strip (0,8)-(8,10) beside the corner and the full-width top (0,0)-(10,8).
    EXPECT_EQ(Rects(region), (std::vector<RectI>{{0, 8, 8, 2}, {0, 0, 10, 8}}));

    RectRegion other;
    other.AddRect(5, 5, 30, 30);
    // Intersecting with (5,5)-(35,35) keeps the 5 x 5 square from (5,5) minus the corner already
    // removed: 25 - 4 = 21 pixels. The result is compared by coverage, so the check does not
    // depend on how the pieces are split.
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

    // Subtracting the source cuts every node that overlaps it, so both copies of each rectangle
    // go.
    list.SubtractRegion(source);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(RectRegion, SubtractingAnEmptyRectangleRemovesNothing)
{
    // Each rectangle is empty: zero height at y 5, zero width at x 5, and inverted edges at
    // (8,8)-(2,2). None of them may split the region.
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
    // On an empty region, GetBounds returns false and zeroes its outputs; they start at 1 so the
    // write shows.
    EXPECT_FALSE(region.GetBounds(l, t, r, b));
    EXPECT_EQ(l | t | r | b, 0);
    EXPECT_FALSE(region.IntersectsRect(0, 0, 100, 100));

    region.AddRect(10, 10, 20, 20);
    region.AddRect(30, 5, 40, 8);
    region.Offset(0, 0);
    EXPECT_TRUE(region.GetBounds(l, t, r, b));
    EXPECT_EQ(RectI(l, t, r, b), RectI(10, 5, 40, 20));
    // Offset moves every node: bounds (10,5)-(40,20) become (0,10)-(30,25), with the first node
    // now at (0,15)-(10,25).
    region.Offset(-10, 5);
    EXPECT_TRUE(region.GetBounds(l, t, r, b));
    EXPECT_EQ(RectI(l, t, r, b), RectI(0, 10, 30, 25));

    // (9,24)-(11,40) shares column 9 and row 24 with the node (0,15)-(10,25).
    EXPECT_TRUE(region.IntersectsRect(9, 24, 11, 40));
    EXPECT_FALSE(region.IntersectsRect(10, 15, 20, 25)) << "touching edges do not overlap";
    // The offset is added to the rectangle, so (5,5) 1 x 1 at offset (0,10) tests pixel (5,15),
    // which lies inside the first node.
    EXPECT_TRUE(region.IntersectsRectAt({5, 5, 1, 1}, {0, 10}));
    EXPECT_FALSE(region.IntersectsRectAt({-50, -50, 40, 40}, {0, 0})) << "clamped to zero width";
    // A width this small makes no overlap, even though the point (5,15) is covered.
    EXPECT_FALSE(region.IntersectsRectAt({5, 15, 1e-17, 5}, {0, 0}));
    EXPECT_TRUE(region.IntersectsRectAt({-5, -5, 1e300, 1e300}, {0, 0})) << "clamped to the int range";
}

TEST(RectRegion, NormalizeMergesAndBands)
{
    struct Case
    {
        std::vector<RectI> added; // as edges (left, top, right, bottom), added in order
        // In (x, y, width, height), as Rects returns it, in list order.
        std::vector<RectI> expected;
    };
    // The first two cases merge neighbours that share a full edge, side by side and one above the
    // other. The third splits into bands above, across and below the shared rows, and the last
    // keeps two rectangles with a gap between them.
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

namespace
{

// A pixel grid standing for a region: kField x kField pixels from (-kMargin, -kMargin), so that
// offsets may move a region of the 64 x 64 field out of it for a while.
constexpr int kMargin = 16;
// 96 cells per side, covering -16..79 on both axes.
constexpr int kField = 64 + 2 * kMargin;

struct Grid
{
    std::vector<uint8_t> cells = std::vector<uint8_t>(kField * kField, 0);

    // Shifts by kMargin so coordinates -16..79 map into cells; nothing outside that range is
    // checked.
    uint8_t& At(int x, int y) { return cells[size_t((y + kMargin) * kField + x + kMargin)]; }
    uint8_t At(int x, int y) const { return cells[size_t((y + kMargin) * kField + x + kMargin)]; }
    // Every pixel of the edges (left, top, right, bottom) set to the value; an empty rectangle none.
    void Set(const RectI& edges, uint8_t value)
    {
        // Takes edges, so width and height hold right and bottom here; empty or inverted edges set
        // nothing, as with AddRect.
        for (int y = edges.y; y < edges.height; ++y)
            for (int x = edges.x; x < edges.width; ++x)
                At(x, y) = value;
    }
    bool Any(const RectI& edges) const
    {
        // Clamped to the grid, so a rectangle reaching past the field only looks at existing
        // cells.
        for (int y = std::max(edges.y, -kMargin); y < std::min(edges.height, kField - kMargin); ++y)
            for (int x = std::max(edges.x, -kMargin); x < std::min(edges.width, kField - kMargin); ++x)
                if (At(x, y) != 0)
                    return true;
        return false;
    }
    // Applies rule cell by cell; the random test's lambdas turn this into difference, intersection
    // or union.
    Grid Combined(const Grid& other, uint8_t (*rule)(uint8_t, uint8_t)) const
    {
        Grid result;
        for (size_t i = 0; i < cells.size(); ++i)
            result.cells[i] = rule(cells[i], other.cells[i]);
        return result;
    }
    bool operator==(const Grid&) const = default;
};

// The pixels of a node list; overlap tells whether any pixel is covered twice.
Grid GridOf(const RectRegion::Node* head, bool* overlap = nullptr)
{
    Grid grid;
    for (const RectRegion::Node* node = head; node != nullptr; node = node->next)
        for (int y = node->top; y < node->bottom; ++y)
            for (int x = node->left; x < node->right; ++x)
                if (grid.At(x, y)++ != 0 && overlap != nullptr)
                    *overlap = true;
    for (uint8_t& cell : grid.cells)
        cell = cell != 0;
    return grid;
}

// The region agrees with the grid: the same pixels, no pixel twice (unless appended regions may
// overlap), no empty node, and the same answers to every query about the probe rectangle.
::testing::AssertionResult Agrees(const RectRegion& region, const Grid& grid, bool mayOverlap,
                                  const RectI& probe)
{
    bool overlap = false;
    if (!(GridOf(region.GetHead(), &overlap) == grid))
        return ::testing::AssertionFailure() << "other pixels";
    if (overlap && !mayOverlap)
        return ::testing::AssertionFailure() << "a pixel covered twice";
    int32_t count = 0;
    // Counts the nodes by walking the list, so a GetCount that differs from the list's length is
    // caught.
    for (const RectRegion::Node* node = region.GetHead(); node != nullptr; node = node->next, ++count)
        if (node->left >= node->right || node->top >= node->bottom)
            return ::testing::AssertionFailure() << "an empty node";
    if (count != region.GetCount())
        return ::testing::AssertionFailure() << "count " << region.GetCount() << ", nodes " << count;
    // Covers the whole grid, margins included, because a shifted region can lie partly in the
    // margin.
    const bool empty = !grid.Any({-kMargin, -kMargin, kField, kField});
    if (region.IsEmpty() != empty)
        return ::testing::AssertionFailure() << "emptiness";
    int32_t l = 1, t = 1, r = 1, b = 1;
    RectI bounds(0, 0, 0, 0);
    if (!empty)
    {
        // Starts inverted so the first covered pixel sets all four edges. Right and bottom end up
        // one past the last covered pixel.
        bounds = {kField, kField, -kField, -kField};
        for (int y = -kMargin; y < kField - kMargin; ++y)
            for (int x = -kMargin; x < kField - kMargin; ++x)
                if (grid.At(x, y) != 0)
                    bounds = {std::min(bounds.x, x), std::min(bounds.y, y), std::max(bounds.width, x + 1),
                              std::max(bounds.height, y + 1)};
    }
    // GetBounds must return true exactly when the grid is not empty and must give the same edges;
    // on empty, the expected edges are all zero.
    if (region.GetBounds(l, t, r, b) == empty || RectI(l, t, r, b) != bounds)
        return ::testing::AssertionFailure() << "bounds";
    if (region.IntersectsRect(probe.x, probe.y, probe.width, probe.height) != grid.Any(probe))
        return ::testing::AssertionFailure() << "intersection with " << probe.x << "," << probe.y;
    // The probe is moved by (-3, +2), given as (x, y, width, height) with offset (3, -2), and must
    // land back on the original probe.
    if (region.IntersectsRectAt(
            Orb::RectD(probe.x - 3, probe.y + 2, probe.width - probe.x, probe.height - probe.y), {3, -2}) !=
        grid.Any(probe))
        return ::testing::AssertionFailure()
               << "intersection at an offset with " << probe.x << "," << probe.y;
    return ::testing::AssertionSuccess();
}

} // namespace

// Random rounds of every operation, each checked against the same operation on a pixel grid.
TEST(RectRegion, EveryOperationAgreesWithAPixelGridOnRandomRegions)
{
    // A fixed seed repeats the same sequence, so a round and step reported by SCOPED_TRACE can be
    // run again.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coordinate(0, 63);
    std::uniform_int_distribution<int> operation(0, 7);
    std::uniform_int_distribution<int> shift(-kMargin, kMargin);
    // Edges (left, top, right, bottom), now and then empty or inverted.
    auto edges = [&]
    {
        const int a = coordinate(random), b = coordinate(random), c = coordinate(random),
                  d = coordinate(random);
        // About one in sixteen edge sets keeps the raw order, so left may exceed right or top
        // exceed bottom. Equal coordinates give empty rectangles in either branch.
        return coordinate(random) < 4 ? RectI(a, c, b, d)
                                      : RectI(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
    };
    // A rectangle to ask about, never empty (an empty one counts as meeting a rectangle it lies in).
    auto probe = [&]
    {
        const int a = coordinate(random), b = coordinate(random), c = coordinate(random),
                  d = coordinate(random);
        // The +1 on right and bottom makes the probe at least 1 pixel in each direction.
        return RectI(std::min(a, b), std::min(c, d), std::max(a, b) + 1, std::max(c, d) + 1);
    };
    auto randomRegion = [&](RectRegion& other, Grid& grid)
    {
        // Adds 1 to 4 rectangles: i runs from coordinate % 4, which is 0..3, down to 0.
        for (int i = coordinate(random) % 4; i >= 0; --i)
        {
            const RectI e = edges();
            other.AddRect(e.x, e.y, e.width, e.height);
            grid.Set(e, 1);
        }
    };
    const auto keep = [](uint8_t a, uint8_t b) -> uint8_t { return a && !b; };
    const auto both = [](uint8_t a, uint8_t b) -> uint8_t { return a && b; };
    const auto either = [](uint8_t a, uint8_t b) -> uint8_t { return a || b; };
    for (int round = 0; round < 200; ++round)
    {
        RectRegion region;
        Grid grid;
        bool mayOverlap = false;
        for (int step = 0; step < 16; ++step)
        {
            const int op = operation(random);
            SCOPED_TRACE(::testing::Message()
                         << "round " << round << ", step " << step << ", operation " << op);
            RectRegion other;
            Grid otherGrid;
            RectRegion::Node* collected = nullptr;
            // Drawn on every step, so whether this step uses it does not change the rest of the
            // random sequence.
            const bool collect = coordinate(random) % 2 == 0;
            Grid removed;
            switch (op)
            {
            case 0:
            case 1:
            {
                const RectI e = edges();
                region.AddRect(e.x, e.y, e.width, e.height);
                grid.Set(e, 1);
                break;
            }
            case 2:
            {
                const RectI e = edges();
                region.SubtractRect(e.x, e.y, e.width, e.height, collect ? &collected : nullptr);
                otherGrid.Set(e, 1);
                // removed is taken from the grid before it is narrowed; it holds the pixels the
                // collected nodes must cover.
                removed = grid.Combined(otherGrid, both);
                grid = grid.Combined(otherGrid, keep);
                break;
            }
            case 3:
                randomRegion(other, otherGrid);
                region.SubtractRegion(other, collect ? &collected : nullptr);
                removed = grid.Combined(otherGrid, both);
                grid = grid.Combined(otherGrid, keep);
                break;
            case 4:
                randomRegion(other, otherGrid);
                region.Intersect(other);
                grid = grid.Combined(otherGrid, both);
                break;
            case 5:
                randomRegion(other, otherGrid);
                region.Append(other);
                grid = grid.Combined(otherGrid, either);
                // After an append, nodes may overlap, and overlap stays allowed for the rest of
                // the round.
                mayOverlap = true;
                break;
            case 6:
            {
                const int dx = shift(random), dy = shift(random);
                // The shifted region is checked against a shifted copy of the grid and then moved
                // back, so later steps stay in the 64 x 64 field where Set and the random edges
                // work. Shifts of at most 16 stay inside the margins.
                region.Offset(dx, dy);
                Grid moved;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        moved.At(x + dx, y + dy) = grid.At(x, y);
                ASSERT_TRUE(Agrees(region, moved, mayOverlap, probe()));
                region.Offset(-dx, -dy);
                break;
            }
            case 7:
                // Only the pixels and the checks in Agrees are compared after Normalize, not the
                // layout of its nodes.
                region.Normalize();
                break;
            }
            // The collected nodes must cover exactly the removed pixels, and they are freed here
            // because the caller owns them.
            if (collect && (op == 2 || op == 3))
            {
                bool overlap = false;
                EXPECT_TRUE(GridOf(collected, &overlap) == removed) << "the removed pieces";
                EXPECT_TRUE(mayOverlap || !overlap) << "the removed pieces overlap";
                // std::exchange moves node to next before FreeNode receives the old pointer, so
                // next is never read from a freed node.
                for (RectRegion::Node* node = collected; node != nullptr;)
                    RectRegion::FreeNode(std::exchange(node, node->next));
            }
            ASSERT_TRUE(Agrees(region, grid, mayOverlap, probe()));
        }
    }
}

TEST(RectRegion, PoolHandsOutItsSlotsThenTheHeapAndTakesBackOnlyItsOwn)
{
    // A node live from elsewhere would occupy a pool slot and throw off the counts below.
    ASSERT_EQ(RectRegion::GetPoolStatistics().liveCount, 0u) << "no region of another test is alive";
    std::vector<RectRegion::Node*> pool;
    // Drain the pool (it is made on the first request).
    do
        pool.push_back(RectRegion::AllocNode());
    while (RectRegion::GetPoolStatistics().freeCount != 0);
    // Draining until freeCount reaches 0 must have taken exactly kPoolSize nodes.
    ASSERT_EQ(pool.size(), RectRegion::kPoolSize);
    const std::set<RectRegion::Node*> slots(pool.begin(), pool.end());

    std::vector<RectRegion::Node*> heap;
    // These go beyond the pool, so they come from the heap, each with next set to null.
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
    // Only pool[7] went back to the pool; the 64 heap nodes were deleted, so freeCount is 1.
    EXPECT_EQ(RectRegion::GetPoolStatistics().freeCount, 1u);

    // Freed slots come back oldest first.
    RectRegion::FreeNode(pool[3]);
    RectRegion::FreeNode(pool[100]);
    // pool[7] was freed before the heap nodes and before pool[3] and pool[100], so it comes back
    // first.
    EXPECT_EQ(RectRegion::AllocNode(), pool[7]);
    EXPECT_EQ(RectRegion::AllocNode(), pool[3]);
    EXPECT_EQ(RectRegion::AllocNode(), pool[100]);
    for (RectRegion::Node* node : pool)
        RectRegion::FreeNode(node);
    const RectRegion::PoolStatistics after = RectRegion::GetPoolStatistics();
    EXPECT_EQ(after.freeCount, RectRegion::kPoolSize);
    EXPECT_EQ(after.liveCount, 0u);

    // Allocating kPoolSize nodes once all are free must return the same set of addresses, so no
    // heap node joined the pool and no slot was lost.
    std::set<RectRegion::Node*> again;
    for (uint32_t i = 0; i < RectRegion::kPoolSize; ++i)
        again.insert(RectRegion::AllocNode());
    EXPECT_EQ(again, slots) << "the ring holds exactly the pool's own slots";
    for (RectRegion::Node* node : again)
        RectRegion::FreeNode(node);
}

/*
 * Checks ArrayUtils::Sort and ArrayUtils::SortIndecies against several of Orb's array types. Sort
 * reorders in place the count items that begin at first, using a less-than comparator, and keeps
 * equal keys in the order they had. SortIndecies fills an index array with first to first+count-1
 * and orders those indices, leaving the items where they are. A bad range must raise
 * Orb::Exception<std::out_of_range>, whose text ThrownText captures, and must leave both arrays
 * untouched.
 */
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"
#include "OrbFramework/Utilities/Storage/ArrayUtils.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/SimpleFixedArray.h"
#include "Support/CountedObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Orb;
using OrbTest::CountedObject;

namespace
{

struct Keyed
{
    int key;
    int order; // insertion order, to see stability
};

// Runs f and returns what() of the Orb out-of-range exception it throws, or an empty string if it
// returns normally; any other exception propagates to the test.
std::string ThrownText(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const Orb::Exception<std::out_of_range>& e)
    {
        return e.what();
    }
    return "";
}

TEST(ArrayUtilsSort, SortsARangeAndKeepsEqualKeysInOrder)
{
    // More than the small-range threshold of an introspective sort, with many equal keys.
    Array<Keyed> items;
    for (int i = 0; i < 200; ++i)
        items.Append(Keyed{(i * 37) % 5, i});
    ArrayUtils::Sort(items, 0, items.GetCount(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (uint32_t i = 1; i < items.GetCount(); ++i)
    {
        const Keyed& before = items.GetAt(i - 1);
        const Keyed& after = items.GetAt(i);
        // Either the keys rise, or equal keys keep the earlier-appended item first; i is printed
        // to find the first break.
        ASSERT_TRUE(before.key < after.key || (before.key == after.key && before.order < after.order)) << i;
    }
}

TEST(ArrayUtilsSort, OnlyTheRangeMoves)
{
    ArrayBuffer<int32_t> numbers;
    for (int32_t v : {9, 8, 7, 6, 5, 4})
        numbers.Append(v);
    // The second argument is a start and the third a count: items 1 to 3 (8, 7, 6) become 6, 7, 8,
    // and 9, 5 and 4 outside stay put.
    ArrayUtils::Sort(numbers, 1, 3, [](int32_t a, int32_t b) { return a < b; });
    const std::vector<int32_t> expected = {9, 6, 7, 8, 5, 4};
    EXPECT_EQ(std::vector<int32_t>(numbers.GetData(), numbers.GetData() + 6), expected);
}

TEST(ArrayUtilsSort, RangeChecks)
{
    Array<int32_t> numbers;
    numbers.Append(2);
    numbers.Append(1);
    const auto less = [](int32_t a, int32_t b) { return a < b; };
    ArrayUtils::Sort(numbers, 1000, 1, less); // a count below 2 does not look at first
    ArrayUtils::Sort(numbers, 1000, 0, less);
    // Start 1 plus count 2 reaches index 3 of a two-item array, so this throws; the message begins
    // with the kind and the function and names the source file.
    const std::string text = ThrownText([&] { ArrayUtils::Sort(numbers, 1, 2, less); });
    EXPECT_EQ(text.rfind("Out of Range : Orb::ArrayUtils::Sort", 0), 0u) << text;
    EXPECT_NE(text.find("OrbFramework/Utilities/Storage/ArrayUtils : Line "), std::string::npos) << text;
    EXPECT_EQ(numbers.GetAt(0), 2) << "the array is unchanged";
    // 0xFFFFFFFF + 2 wraps to 1 in 32-bit arithmetic, which a naive end check would pass; the sort
    // must still refuse it.
    EXPECT_FALSE(ThrownText([&] { ArrayUtils::Sort(numbers, 0xFFFFFFFFu, 2, less); }).empty());
}

TEST(ArrayUtilsSort, PointerArraysKeepTheirReferences)
{
    RCPtrArray<CountedObject> objects;
    for (int v : {3, 1, 2})
        objects.Append(CountedObject::Make(v));
    ArrayUtils::Sort(objects, 0, 3,
                     [](const RCPtr<CountedObject>& a, const RCPtr<CountedObject>& b)
                     { return a->GetValue() < b->GetValue(); });
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(objects.GetAt(i)->GetValue(), int(i + 1));
        EXPECT_EQ(objects.GetAt(i)->GetCount(), 1);
    }
}

TEST(ArrayUtilsSortIndecies, IndicesOrderTheItemsWithoutMovingThem)
{
    Array<std::string> items;
    for (const char* s : {"c", "a", "b"})
        items.Append(s);
    ArrayBuffer<uint32_t> indices;
    indices.Append(77);
    // The 77 already in indices is discarded: the array is refilled with 0, 1, 2 and ordered by
    // the items they point at.
    ArrayUtils::SortIndecies(indices, items, 0, 3,
                             [&](uint32_t a, uint32_t b) { return items.GetAt(a) < items.GetAt(b); });
    ASSERT_EQ(indices.GetCount(), 3u);
    EXPECT_EQ(indices.GetAt(0), 1u);
    EXPECT_EQ(indices.GetAt(1), 2u);
    EXPECT_EQ(indices.GetAt(2), 0u);
    EXPECT_EQ(items.GetAt(0), "c");

    // Start 1 and count 2 give indices 1 and 2 ("a" and "b"); the descending comparator puts 2
    // first, and the array shrinks to those two.
    ArrayUtils::SortIndecies(indices, items, 1, 2,
                             [&](uint32_t a, uint32_t b) { return items.GetAt(a) > items.GetAt(b); });
    EXPECT_EQ(indices.GetCount(), 2u);
    EXPECT_EQ(indices.GetAt(0), 2u);
    EXPECT_EQ(indices.GetAt(1), 1u);

    ArrayUtils::SortIndecies(indices, items, 2, 1, [](uint32_t, uint32_t) { return false; });
    EXPECT_EQ(indices.GetCount(), 1u);
    EXPECT_EQ(indices.GetAt(0), 2u);
}

TEST(ArrayUtilsSortIndecies, EqualKeysKeepIndexOrder)
{
    Array<int32_t> items;
    for (int i = 0; i < 100; ++i)
        items.Append(i % 3);
    Array<uint32_t> indices;
    ArrayUtils::SortIndecies(indices, items, 0, 100,
                             [&](uint32_t a, uint32_t b) { return items.GetAt(a) < items.GetAt(b); });
    for (uint32_t i = 1; i < 100; ++i)
    {
        const uint32_t a = indices.GetAt(i - 1), b = indices.GetAt(i);
        ASSERT_TRUE(items.GetAt(a) < items.GetAt(b) || (items.GetAt(a) == items.GetAt(b) && a < b));
    }
}

TEST(ArrayUtilsSortIndecies, RangePastTheItemsLeavesTheIndicesAlone)
{
    Array<int32_t> items;
    items.SetCount(3);
    Array<uint32_t> indices;
    indices.Append(5);
    // Start 2 plus count 2 reaches 4 against three items.
    const std::string text = ThrownText(
        [&] { ArrayUtils::SortIndecies(indices, items, 2, 2, [](uint32_t, uint32_t) { return false; }); });
    EXPECT_EQ(text.rfind("Out of Range : Orb::ArrayUtils::SortIndecies", 0), 0u) << text;
    EXPECT_EQ(indices.GetCount(), 1u);
    EXPECT_EQ(indices.GetAt(0), 5u);
}

TEST(ArrayUtilsSortIndecies, IndexArrayTooSmallForTheRangeIsRefused)
{
    Array<int32_t> items;
    items.SetCount(10);
    SimpleFixedArray<uint32_t, 4> indices(1);
    indices.GetAt(0) = 7;
    // A fixed array with room for 4 cannot take 10 indices, so the call throws before writing
    // anything and the 7 survives.
    EXPECT_THROW(
        ArrayUtils::SortIndecies(indices, items, 0, 10, [](uint32_t a, uint32_t b) { return a < b; }),
        std::out_of_range);
    EXPECT_EQ(indices.GetCount(), 1u);
    EXPECT_EQ(indices.GetAt(0), 7u);
}

} // namespace

// Sorting a range of any array in place, or through an index array that leaves the items where they
// are. Both sorts are stable: elements with equal keys keep their order, which callers rely on (the
// children of a control ordered by layout order).
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/objectbase/Exception.h"

#include <algorithm>
#include <cstdint>

namespace Orb
{

class ArrayUtils
{
public:
    // Sorts elements first .. first + count - 1 with less (true when its first argument orders before
    // its second). A count below 2 returns at once; a range past the end throws the out-of-range error
    // and leaves the array unchanged.
    // Any array kind (an IArray, or a pointer array seen through its RCPtr view).
    template <class ArrayType, class Less>
    static void Sort(ArrayType& array, uint32_t first, uint32_t count, Less less)
    {
        if (count < 2)
            return;
        if (uint64_t(first) + count > array.GetCount())
            ORB_THROW_OUT_OF_RANGE();
        auto* data = array.GetData();
        std::stable_sort(data + first, data + first + count, less);
    }

    // Fills indices with first .. first + count - 1 and sorts them with less, which compares two index
    // values (looking the items up itself). A range past the items' end throws the out-of-range error
    // and leaves indices unchanged.
    template <class ItemArray, class Less>
    static void SortIndecies(IArray<uint32_t>& indices, const ItemArray& items, uint32_t first,
                             uint32_t count, Less less)
    {
        if (uint64_t(first) + count > items.GetCount() || count > indices.GetMaxCount())
            ORB_THROW_OUT_OF_RANGE();
        if (indices.SetCount(count) != int32_t(count))
            ORB_THROW_BAD_ALLOC();
        if (count == 0)
            return;
        uint32_t* entries = indices.GetData();
        for (uint32_t i = 0; i < count; ++i)
            entries[i] = first + i;
        if (count < 2)
            return;
        std::stable_sort(entries, entries + count, less);
    }
};

} // namespace Orb

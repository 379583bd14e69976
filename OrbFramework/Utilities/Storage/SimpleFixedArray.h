// At most N plain values stored inside the object (the identity request message). A count above N
// is cut to N; insertions beyond N are refused.
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"

#include <cstring>
#include <type_traits>

namespace Orb
{

template <class T, uint32_t N> class SimpleFixedArray : public IArray<T>
{
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as plain bytes");

public:
    // The elements are meant to be written by the user through GetData; they start out zero.
    explicit SimpleFixedArray(uint32_t count = 0) : mCount(count <= N ? count : N) {}

    uint32_t GetCount() const override { return mCount; }
    uint32_t GetMaxCount() const override { return N; }

    // Elements that come into use keep what the storage held.
    int32_t SetCount(uint32_t n) override
    {
        mCount = n <= N ? n : N;
        return int32_t(mCount);
    }

    int32_t InsertDefault(uint32_t index, uint32_t n) override
    {
        const uint32_t count = mCount;
        if (n == 0)
            return int32_t(count);
        if (index > count || uint64_t(count) + n > N)
            return E_INVALIDARG;
        if (index == count)
            return SetCount(count + n);
        mCount = count + n;
        std::memmove(mItems + index + n, mItems + index, (count - index) * sizeof(T));
        return int32_t(count + n);
    }

    int32_t Remove(uint32_t index, uint32_t n) override
    {
        const uint32_t count = mCount;
        if (n == 0)
            return int32_t(count);
        if (uint64_t(index) + n > count)
            return E_INVALIDARG;
        std::memmove(mItems + index, mItems + index + n, (count - index - n) * sizeof(T));
        return SetCount(count - n);
    }

    T* GetData() override { return mItems; }
    const T* GetData() const override { return mItems; }

private:
    uint32_t mCount;
    T mItems[N] = {};
};

} // namespace Orb

// The general array: values of any copyable type in a standard vector (parameter values, variants,
// strings, key codes, rectangles, plain numbers). Unlike the other kinds it keeps the standard
// library's own out-of-range exception for a bad index.
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orb
{

template <class T> class Array : public IArray<T>
{
    static_assert(!std::is_same_v<T, bool>, "the elements must lie contiguously");

public:
    Array() = default;
    Array(const Array&) = default;
    Array(Array&&) noexcept = default;
    Array& operator=(const Array&) = default;
    Array& operator=(Array&&) noexcept = default;
    ~Array() override = default;

    uint32_t GetCount() const override { return uint32_t(mItems.size()); }

    T& GetAt(uint32_t index) override
    {
        CheckIndex(index);
        return mItems[index];
    }
    const T& GetAt(uint32_t index) const override
    {
        CheckIndex(index);
        return mItems[index];
    }

    // New elements are default-constructed.
    int32_t SetCount(uint32_t n) override
    {
        if (n > this->GetMaxCount())
            return E_INVALIDARG;
        mItems.resize(n);
        return int32_t(mItems.size());
    }

    int32_t InsertDefault(uint32_t index, uint32_t n) override
    {
        if (index > mItems.size() || uint64_t(mItems.size()) + n > this->GetMaxCount())
            return E_INVALIDARG;
        mItems.insert(mItems.begin() + index, n, T());
        return int32_t(mItems.size());
    }

    // An index at or past the count is refused even for n = 0.
    int32_t Remove(uint32_t index, uint32_t n) override
    {
        if (index >= mItems.size() || uint64_t(index) + n > mItems.size())
            return E_INVALIDARG;
        mItems.erase(mItems.begin() + index, mItems.begin() + index + n);
        return int32_t(mItems.size());
    }

    // Returns the index of the new element (so Append returns the old count).
    int32_t InsertAt(uint32_t index, const T& item) override
    {
        if (index > mItems.size() || mItems.size() >= this->GetMaxCount())
            return E_INVALIDARG;
        mItems.insert(mItems.begin() + index, item);
        return int32_t(index);
    }

    int32_t RemoveItem(uint32_t index, T& out) override
    {
        out = GetAt(index);
        return Remove(index, 1);
    }

    T* GetData() override { return mItems.empty() ? nullptr : mItems.data(); }
    const T* GetData() const override { return mItems.empty() ? nullptr : mItems.data(); }

private:
    void CheckIndex(uint32_t index) const
    {
        if (index >= mItems.size())
            throw std::out_of_range("invalid vector<T> subscript");
    }

    std::vector<T> mItems;
};

} // namespace Orb

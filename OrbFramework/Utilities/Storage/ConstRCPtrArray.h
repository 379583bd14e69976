// An array of counted references to reference-counted objects, kept as a block of plain object
// pointers in a framework buffer. It owns one reference per non-null element: every way in adds one,
// RemoveItem and RemoveLast hand theirs to the caller, every other way out releases it. Moving
// elements inside the array moves plain pointers and changes no count.
//
// Template arguments: the element class, then the growth step and the slack of the block in elements.
#pragma once

#include "OrbFramework/Utilities/Storage/Allocator.h"
#include "OrbFramework/Utilities/Storage/Buffer.h"
#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstring>
#include <utility>
#include <vector>

namespace Orb
{

template <class T, uint32_t Grow = 1, uint32_t Slack = 0> class ConstRCPtrArray : public IArray<ConstRCPtr<T>>
{
    static_assert(sizeof(RCPtr<T>) == sizeof(T*) && sizeof(ConstRCPtr<T>) == sizeof(T*),
                  "a smart pointer is one plain pointer, so the block can hold either");

public:
    using Element = ConstRCPtr<T>;
    static constexpr uint32_t kPointerSize = sizeof(T*);

    // count null elements; when capacity exceeds count, the block is first reserved for exactly
    // capacity pointers (and given back at once when that exceeds the slack).
    explicit ConstRCPtrArray(uint32_t count = 0, uint32_t capacity = 0)
        : mBuffer(count * kPointerSize, capacity * kPointerSize, true)
    {
    }
    ConstRCPtrArray(const ConstRCPtrArray& other) : ConstRCPtrArray() { this->AppendAll(other); }
    ConstRCPtrArray& operator=(const ConstRCPtrArray& other)
    {
        this->Assign(other);
        return *this;
    }
    // Releases every element, first to last, once they are all out of the block.
    ~ConstRCPtrArray() override { ConstRCPtrArray::SetCount(0); }

    uint32_t GetCount() const override { return mBuffer.GetSize() / kPointerSize; }

    // The capacity of the block in elements.
    uint32_t GetCapacity() const { return mBuffer.GetCapacity() / kPointerSize; }

    ConstRCPtr<T>& GetAt(uint32_t index) override
    {
        CheckIndex(index);
        return Elements()[index];
    }
    const ConstRCPtr<T>& GetAt(uint32_t index) const override
    {
        CheckIndex(index);
        return Elements()[index];
    }

    int32_t SetCount(uint32_t n) override
    {
        const uint32_t count = GetCount();
        if (n < count)
            return Remove(n, count - n);
        if (n > this->GetMaxCount())
            return E_INVALIDARG;
        Resize(n);
        ClearPointers(count, n - count);
        return int32_t(n);
    }

    int32_t InsertDefault(uint32_t index, uint32_t n) override
    {
        const uint32_t count = GetCount();
        if (n == 0)
            return int32_t(count);
        if (index > count || uint64_t(count) + n > this->GetMaxCount())
            return E_INVALIDARG;
        if (index == count)
            return SetCount(count + n);
        Resize(count + n);
        RCPtr<T>* elements = Elements();
        std::memmove(static_cast<void*>(elements + index + n), elements + index,
                     (count - index) * kPointerSize);
        ClearPointers(index, n);
        return int32_t(count + n);
    }

    // Takes the n elements out, closes the gap, then releases them one after the other in index order.
    // A released object may change this array (its destructor may remove another element), so nothing
    // is released while the array is still being rearranged. A range that passes the end is refused
    // with the out-of-range error before anything is removed.
    int32_t Remove(uint32_t index, uint32_t n) override
    {
        const uint32_t count = GetCount();
        if (n == 0)
            return int32_t(count);
        if (uint64_t(index) + n > count)
            ORB_THROW_OUT_OF_RANGE();
        if (n == 1)
        {
            ConstRCPtr<T> element; // released when the array is whole again
            TakeElement(index, element);
            return int32_t(count - 1);
        }
        std::vector<ConstRCPtr<T>> taken(n); // allocated before the array changes
        for (uint32_t i = 0; i < n; ++i)
            Elements()[index + i].Swap(taken[i]);
        CloseGap(index, n);
        // The count is read before the releases, which may change the array or even destroy it.
        const int32_t remaining = int32_t(count - n);
        for (ConstRCPtr<T>& element : taken)
            element.Reset();
        return remaining;
    }

    // Returns the index of the new element (so Append returns the old count).
    int32_t InsertAt(uint32_t index, const ConstRCPtr<T>& item) override
    {
        ConstRCPtr<T> copy(item); // the reference is taken before the insertion moves the block
        const int32_t result = InsertDefault(index, 1);
        if (result < 0)
            return result;
        Elements()[index].Swap(copy);
        return int32_t(index);
    }

    // Hands the element's reference to out (releasing what out held first) and closes the gap.
    int32_t RemoveItem(uint32_t index, ConstRCPtr<T>& out) override
    {
        if (index >= GetCount())
            ORB_THROW_OUT_OF_RANGE();
        TakeElement(index, out);
        return int32_t(GetCount());
    }

    int32_t RemoveLast(ConstRCPtr<T>& out) override
    {
        const uint32_t count = GetCount();
        if (count == 0)
        {
            out.Reset();
            return E_FAIL;
        }
        TakeElement(count - 1, out);
        return int32_t(GetCount());
    }

    // Exchanges the two stored pointers without touching their counts.
    int32_t Swap(uint32_t i, uint32_t j) override
    {
        const uint32_t count = GetCount();
        if (i >= count || j >= count)
            return E_INVALIDARG;
        Elements()[i].Swap(Elements()[j]);
        return 0;
    }

    ConstRCPtr<T>* GetData() override { return Elements(); }
    const ConstRCPtr<T>* GetData() const override { return Elements(); }

protected:
    // The block seen as smart pointers. RCPtr<T> is a ConstRCPtr<T> with non-constant access, so the
    // same pointers serve both views.
    RCPtr<T>* Elements() const { return mBuffer.GetTypedData(); }

    void CheckIndex(uint32_t index) const
    {
        if (index >= GetCount())
            ORB_THROW_OUT_OF_RANGE();
    }

    // out's old object is released last, once the array is whole again, so its destructor may change
    // the array.
    void TakeElement(uint32_t index, ConstRCPtr<T>& out)
    {
        ConstRCPtr<T> element;
        Elements()[index].Swap(element);
        CloseGap(index, 1);
        out.Swap(element);
    }

private:
    void Resize(uint32_t n)
    {
        if (n > UINT32_MAX / kPointerSize)
            ORB_THROW_BAD_ALLOC(); // beyond what a block can hold
        mBuffer.SetSize(n * kPointerSize);
    }

    // Null pointers are all-zero bits.
    void ClearPointers(uint32_t index, uint32_t n)
    {
        if (n > 0)
            std::memset(static_cast<void*>(Elements() + index), 0, n * kPointerSize);
    }

    // Moves the elements behind the (already null) range down over it and shrinks the block.
    void CloseGap(uint32_t index, uint32_t n)
    {
        const uint32_t count = GetCount();
        RCPtr<T>* elements = Elements();
        std::memmove(static_cast<void*>(elements + index), elements + index + n,
                     (count - index - n) * kPointerSize);
        ClearPointers(count - n, n); // no stale copies behind the end should the shrinking fail
        Resize(count - n);
    }

    BufferT<Grow * sizeof(T*), Slack * sizeof(T*), 8, RCPtr<T>*> mBuffer;
};

} // namespace Orb

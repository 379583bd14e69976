// The read side of the framework's array interface: count, positions, iteration and element access
// over contiguous elements. Code that only reads a list takes this (or IArray) and iterates it.
#pragma once

#include "OrbFramework/objectbase/Exception.h"

#include <cstdint>

namespace Orb
{

template <class T> class IIterable
{
public:
    // A position is the address of an element; the first and end positions of an empty list are null.
    using Position = T*;

    // A snapshot: an operation that changes the list's size may move its storage.
    struct Iterator
    {
        const IIterable* owner = nullptr;
        T* position = nullptr;
    };

    virtual ~IIterable() = default;

    virtual uint32_t GetCount() const = 0;
    virtual uint32_t GetMaxCount() const { return 2147483647u; }

    virtual Iterator& Begin(Iterator& out)
    {
        out.owner = this;
        out.position = GetFirst();
        return out;
    }
    virtual Iterator& Begin(Iterator& out) const
    {
        out.owner = this;
        out.position = GetFirst();
        return out;
    }
    virtual Iterator& End(Iterator& out)
    {
        out.owner = this;
        out.position = GetEnd();
        return out;
    }
    virtual Iterator& End(Iterator& out) const
    {
        out.owner = this;
        out.position = GetEnd();
        return out;
    }

    // The element at a position that is neither null nor the end; any other position is refused with
    // the out-of-range error rather than read.
    virtual T& Dereference(T* position)
    {
        CheckPosition(position);
        return *position;
    }
    virtual const T& Dereference(const T* position) const
    {
        CheckPosition(position);
        return *position;
    }

    // The element at an index below the count; any other index throws the out-of-range error.
    virtual T& GetAt(uint32_t index)
    {
        if (index >= GetCount())
            ORB_THROW_OUT_OF_RANGE();
        return GetData()[index];
    }
    virtual const T& GetAt(uint32_t index) const
    {
        if (index >= GetCount())
            ORB_THROW_OUT_OF_RANGE();
        return GetData()[index];
    }

    // position plus step elements, clamped to the range from the first to the end position.
    virtual T* Advance(const T* position, int32_t step) const
    {
        T* first = GetFirst();
        if (first == nullptr)
            return nullptr;
        const int64_t count = GetCount();
        int64_t index = position == nullptr ? 0 : int64_t(position - first);
        index = index < 0 ? 0 : (index > count ? count : index);
        int64_t target = index + step;
        target = target < 0 ? 0 : (target > count ? count : target);
        return first + target;
    }

    virtual T* GetFirst() const { return GetCount() == 0 ? nullptr : const_cast<T*>(GetData()); }
    virtual T* GetEnd() const { return GetCount() == 0 ? nullptr : const_cast<T*>(GetData()) + GetCount(); }

    virtual T* GetData() = 0;
    virtual const T* GetData() const { return const_cast<IIterable*>(this)->GetData(); }

private:
    void CheckPosition(const T* position) const
    {
        const T* first = GetFirst();
        if (position == nullptr || first == nullptr || position < first || position >= first + GetCount())
            ORB_THROW_OUT_OF_RANGE();
    }
};

} // namespace Orb

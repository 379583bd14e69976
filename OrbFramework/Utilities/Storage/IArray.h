// The framework's array interface: every indexed list is one of the array kinds behind it, and lists
// cross component boundaries as an IArray reference that the callee fills or the caller iterates.
// Results: a count or an index as a non-negative int, failures as E_INVALIDARG (bad arguments) or
// E_FAIL (an operation that did not complete).
#pragma once

#include "OrbFramework/Utilities/Storage/IIterable.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <cstdint>

namespace Orb
{

template <class T> class IArray : public IIterable<T>
{
public:
    using typename IIterable<T>::Iterator;

    // Makes the count n; the new count, or a negative result.
    virtual int32_t SetCount(uint32_t n) = 0;
    // Opens n elements at index, moving the elements from index on up by n.
    virtual int32_t InsertDefault(uint32_t index, uint32_t n) = 0;
    // Removes n elements starting at index.
    virtual int32_t Remove(uint32_t index, uint32_t n) = 0;

    virtual int32_t Clear() { return SetCount(0) == 0 ? 0 : E_FAIL; }

    virtual int32_t InsertAt(uint32_t index, const T& item)
    {
        const T copy(item); // the item may be an element of this array, which the insertion moves
        const int32_t result = InsertDefault(index, 1);
        if (result < 0)
            return result;
        this->GetAt(index) = copy;
        return result;
    }

    virtual int32_t RemoveItem(uint32_t index, T& out)
    {
        out = this->GetAt(index);
        return Remove(index, 1);
    }

    // Appends copies of every element of the source; the new count, or E_FAIL when the count could
    // not be set as asked. Only the source's GetCount, Begin, Dereference and Advance are used.
    virtual int32_t AppendAll(const IIterable<T>& source)
    {
        const uint32_t count = this->GetCount();
        const uint32_t added = source.GetCount();
        const uint64_t total = uint64_t(count) + added;
        if (total <= count)
            return int32_t(count);
        if (total > UINT32_MAX)
            return E_FAIL;
        // A fixed array refuses by cutting the count at its capacity, which it keeps.
        if (SetCount(uint32_t(total)) != int32_t(total))
            return E_FAIL;
        T* destination = this->GetData() + count;
        Iterator it;
        source.Begin(it);
        for (uint32_t i = 0; i < added; ++i)
        {
            const T* at = it.position;
            it.position = source.Advance(at, 1);
            *destination++ = source.Dereference(at);
        }
        return int32_t(total);
    }

    virtual int32_t Append(const T& item) { return InsertAt(this->GetCount(), item); }

    virtual int32_t RemoveLast(T& out) { return RemoveItem(this->GetCount() - 1, out); }

    virtual int32_t Assign(const IIterable<T>& source)
    {
        if (&source == this)
            return int32_t(this->GetCount());
        SetCount(0);
        return AppendAll(source);
    }

    virtual int32_t Swap(uint32_t i, uint32_t j)
    {
        const uint32_t count = this->GetCount();
        if (i >= count || j >= count)
            return E_INVALIDARG;
        T temporary(this->GetAt(i));
        this->GetAt(i) = this->GetAt(j);
        this->GetAt(j) = temporary;
        return 0;
    }

    // Pointer arrays: the index of the first element holding the same object as item, or -1.
    template <class Pointer> int32_t IndexOf(const Pointer& item) const
    {
        Iterator it;
        this->Begin(it);
        const uint32_t count = this->GetCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (this->Dereference(it.position).Get() == item.Get())
                return int32_t(i);
            it.position = this->Advance(it.position, 1);
        }
        return -1;
    }

    // Element-wise equality of two arrays of the same count (two empty arrays are equal).
    bool IsEqual(const IIterable<T>& other) const
    {
        const uint32_t count = this->GetCount();
        if (count != other.GetCount())
            return false;
        Iterator mine, theirs;
        this->Begin(mine);
        other.Begin(theirs);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!(this->Dereference(mine.position) == other.Dereference(theirs.position)))
                return false;
            mine.position = this->Advance(mine.position, 1);
            theirs.position = other.Advance(theirs.position, 1);
        }
        return true;
    }

    // Copies source[0], source[1], ... over the elements from position on without changing the count;
    // returns how many were written (0 when position is not below the count).
    uint32_t CopyIn(const T* source, uint32_t position, uint32_t length)
    {
        const uint32_t count = this->GetCount();
        if (position >= count || source == nullptr)
            return 0;
        const uint32_t end = uint64_t(position) + length < count ? position + length : count;
        for (uint32_t i = position; i < end; ++i)
            this->GetAt(i) = source[i - position];
        return end - position;
    }
};

} // namespace Orb

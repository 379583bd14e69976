// An array of plain values (numbers, rectangles, flags, pool block pointers) in a framework buffer
// with an explicit growth step and slack, in elements. New elements are zeroed.
//
// Template arguments: element type, growth step, slack, a flag (1 in every use: new elements are
// zeroed), alignment and the allocator function.
#pragma once

#include "OrbFramework/Utilities/Storage/Allocator.h"
#include "OrbFramework/Utilities/Storage/Buffer.h"
#include "OrbFramework/Utilities/Storage/IArray.h"

#include <cstring>
#include <type_traits>

namespace Orb
{

template <class T, uint32_t Grow = 1, uint32_t Slack = 0, int Flag = 1, uint32_t Alignment = 8,
          IAllocator& (*GetAllocator)() = &GetSystemAllocator>
class ArrayBuffer : public IArray<T>
{
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as plain bytes");

public:
    ArrayBuffer() = default;
    ArrayBuffer(const ArrayBuffer& other) : IArray<T>(), mBuffer(other.mBuffer) {}
    ArrayBuffer& operator=(const ArrayBuffer& other)
    {
        mBuffer = other.mBuffer;
        return *this;
    }
    ~ArrayBuffer() override = default;

    uint32_t GetCount() const override { return mBuffer.GetSize() / sizeof(T); }

    // The capacity of the buffer's block in elements.
    uint32_t GetCapacity() const { return mBuffer.GetCapacity() / sizeof(T); }

    // Sets the buffer to n elements keeping the contents; returns n.
    virtual int32_t Resize(uint32_t n)
    {
        if (n > this->GetMaxCount() || n > UINT32_MAX / sizeof(T))
            return E_INVALIDARG;
        mBuffer.SetSize(uint32_t(n * sizeof(T)));
        return int32_t(n);
    }

    int32_t SetCount(uint32_t n) override
    {
        const uint32_t count = this->GetCount();
        const int32_t result = Resize(n);
        if (result >= 0 && n > count)
            ZeroElements(count, n - count);
        return result;
    }

    int32_t InsertDefault(uint32_t index, uint32_t n) override
    {
        const uint32_t count = this->GetCount();
        if (n == 0)
            return int32_t(count);
        if (index > count || uint64_t(count) + n > this->GetMaxCount())
            return E_INVALIDARG;
        if (index == count)
            return SetCount(count + n);
        const int32_t result = Resize(count + n);
        if (result < 0)
            return result;
        T* data = this->GetData();
        std::memmove(data + index + n, data + index, (count - index) * sizeof(T));
        ZeroElements(index, n);
        return int32_t(count + n);
    }

    int32_t Remove(uint32_t index, uint32_t n) override
    {
        const uint32_t count = this->GetCount();
        if (n == 0)
            return int32_t(count);
        if (uint64_t(index) + n > count)
            return E_INVALIDARG;
        T* data = this->GetData();
        std::memmove(data + index, data + index + n, (count - index - n) * sizeof(T));
        return Resize(count - n);
    }

    T* GetData() override { return mBuffer.GetTypedData(); }
    const T* GetData() const override { return mBuffer.GetTypedData(); }

protected:
    void ZeroElements(uint32_t index, uint32_t n)
    {
        if (n > 0)
            std::memset(static_cast<void*>(this->GetData() + index), 0, n * sizeof(T));
    }

    BufferT<Grow * sizeof(T), Slack * sizeof(T), Alignment, T*, GetAllocator> mBuffer;
};

} // namespace Orb

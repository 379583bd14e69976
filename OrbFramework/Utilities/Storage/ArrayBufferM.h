// An ArrayBuffer that keeps up to M elements inside the object and uses its buffer only beyond that,
// so a short list (a captured MIDI message of up to three bytes) needs no heap block.
#pragma once

#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"

#include <cstring>

namespace Orb
{

template <class T, uint32_t M, uint32_t Grow = 1, uint32_t Slack = 0, int Flag = 1, uint32_t Alignment = 8,
          IAllocator& (*GetAllocator)() = &GetSystemAllocator>
class ArrayBufferM : public ArrayBuffer<T, Grow, Slack, Flag, Alignment, GetAllocator>
{
    using Base = ArrayBuffer<T, Grow, Slack, Flag, Alignment, GetAllocator>;

public:
    ArrayBufferM() = default;
    ArrayBufferM(const ArrayBufferM& other) : Base(other), mInlineCount(other.mInlineCount)
    {
        std::memcpy(mInline, other.mInline, sizeof mInline);
    }
    ArrayBufferM& operator=(const ArrayBufferM& other)
    {
        Base::operator=(other);
        mInlineCount = other.mInlineCount;
        std::memcpy(mInline, other.mInline, sizeof mInline);
        return *this;
    }

    // The inline count while the elements are inside, else the buffer's.
    uint32_t GetCount() const override { return mInlineCount != 0 ? mInlineCount : Base::GetCount(); }

    T* GetData() override { return GetCount() <= M ? mInline : Base::GetData(); }
    const T* GetData() const override { return GetCount() <= M ? mInline : Base::GetData(); }

    // Moves the elements between the inline storage and the buffer as the count crosses M.
    int32_t Resize(uint32_t n) override
    {
        const uint32_t count = GetCount();
        if (n > this->GetMaxCount() || n > UINT32_MAX / sizeof(T))
            return E_INVALIDARG;
        if (count > M && n <= M)
        {
            std::memcpy(mInline, Base::GetData(), n * sizeof(T));
            mInlineCount = n;
            this->mBuffer.Allocate(0);
        }
        else if (count > M)
        {
            this->mBuffer.SetSize(uint32_t(n * sizeof(T)));
        }
        else if (n > M)
        {
            this->mBuffer.Allocate(uint32_t(n * sizeof(T)));
            std::memcpy(Base::GetData(), mInline, count * sizeof(T));
            mInlineCount = 0;
        }
        else
        {
            mInlineCount = n;
        }
        return int32_t(n);
    }

private:
    uint32_t mInlineCount = 0;
    T mInline[M] = {};
};

} // namespace Orb

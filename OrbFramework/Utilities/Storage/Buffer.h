// A byte block with a capacity policy: IBuffer is the interface, BufferT the implementation whose
// template arguments fix the policy.
//
// BufferT<Granule, Slack, Alignment, DataPointer, Allocator>:
//   Granule     capacities are multiples of it (bytes)
//   Slack       how far the capacity may exceed the size before SetSize gives memory back (bytes);
//               0 means Granule - 1
//   Alignment   8 in every instance; the system allocator's blocks meet it
//   DataPointer the pointer type GetTypedData hands out (char*, T*, T**)
//   Allocator   the function supplying the allocator
// A typed array of s-byte elements with a granule of g and a slack of k elements uses granule g * s and
// slack k * s bytes (pointers are 8 bytes here).
//
// Sizes are unsigned 32-bit. A failed allocation throws Orb::Exception<std::bad_alloc> ("bad allocation")
// and leaves the buffer as it was (SetSize) or empty (Allocate).
#pragma once

#include "OrbFramework/Utilities/Storage/Allocator.h"
#include "OrbFramework/objectbase/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Orb
{

class IBuffer
{
public:
    virtual ~IBuffer() = default;

    virtual uint32_t GetSize() const = 0;
    // Sets the size without keeping the contents; returns the size.
    virtual uint32_t Allocate(uint32_t size) = 0;
    // Sets the size keeping the contents up to the smaller size; returns the size.
    virtual uint32_t SetSize(uint32_t size) = 0;
    // Writes count copies of the byte from offset on (negative count: up to the end). 0, or E_INVALIDARG
    // when the range passes the end (nothing written).
    virtual int32_t Fill(uint8_t value, uint32_t offset, int32_t count) = 0;
    // Writes count 16-bit items from byte offset on (negative count: as many whole items as fit; the
    // offset need not be aligned). 0 or E_INVALIDARG like Fill.
    virtual int32_t Fill16(uint16_t value, uint32_t offset, int32_t count) = 0;
    virtual uint32_t GetCapacity() const = 0;
    // The first byte, null when nothing is allocated.
    virtual void* GetData() const = 0;

    // GetData plus offset, or null when offset is at or past the size.
    void* GetDataAt(uint32_t offset) const
    {
        return static_cast<uint64_t>(offset) + 1 > GetSize() ? nullptr
                                                             : static_cast<char*>(GetData()) + offset;
    }
};

namespace BufferDetail
{
// n rounded up to a multiple of granule; throws the allocation failure when that exceeds 32 bits.
uint32_t RoundUpToGranule(uint32_t n, uint32_t granule);
int32_t Fill(void* data, uint32_t size, uint8_t value, uint32_t offset, int32_t count);
int32_t Fill16(void* data, uint32_t size, uint16_t value, uint32_t offset, int32_t count);
} // namespace BufferDetail

template <uint32_t Granule, uint32_t Slack, uint32_t Alignment = 8, class DataPointer = char*,
          IAllocator& (*GetAllocator)() = &GetSystemAllocator>
class BufferT : public virtual IBuffer
{
    static_assert(Granule >= 1, "a granule of at least one byte");
    static_assert(Alignment <= alignof(std::max_align_t),
                  "the allocator's blocks carry this alignment at most");

public:
    static constexpr uint32_t kGranule = Granule;
    static constexpr uint32_t kEffectiveSlack = Slack > 0 ? Slack : Granule - 1;

    // When reserve is above size, a block of exactly reserve bytes is taken first; then SetSize (size),
    // which gives the reserve back when it exceeds the slack. Zero fill clears the size bytes.
    explicit BufferT(uint32_t size = 0, uint32_t reserve = 0, bool zeroFill = false)
    {
        if (reserve > size)
        {
            mBlock = GetAllocator().Allocate(reserve);
            if (mBlock == nullptr)
                ThrowBadAlloc();
            mCapacity = reserve;
            mData = static_cast<DataPointer>(mBlock);
        }
        try
        {
            SetSize(size);
        }
        catch (...)
        {
            ReleaseBlock(); // no destructor runs for an object whose constructor throws
            throw;
        }
        if (mSize > 0 && zeroFill)
            std::memset(mBlock, 0, mSize);
    }

    BufferT(const BufferT& other) : BufferT(other.mSize)
    {
        if (mSize > 0)
            std::memcpy(mBlock, other.mBlock, mSize);
    }

    BufferT(BufferT&& other) noexcept
        : mData(std::exchange(other.mData, nullptr)), mSize(std::exchange(other.mSize, 0)),
          mBlock(std::exchange(other.mBlock, nullptr)), mCapacity(std::exchange(other.mCapacity, 0))
    {
    }

    BufferT& operator=(const BufferT& other)
    {
        if (this != &other)
        {
            Allocate(other.mSize);
            if (mSize > 0)
                std::memcpy(mBlock, other.mBlock, mSize);
        }
        return *this;
    }

    BufferT& operator=(BufferT&& other) noexcept
    {
        if (this != &other)
        {
            ReleaseBlock();
            mData = std::exchange(other.mData, nullptr);
            mSize = std::exchange(other.mSize, 0);
            mBlock = std::exchange(other.mBlock, nullptr);
            mCapacity = std::exchange(other.mCapacity, 0);
        }
        return *this;
    }

    ~BufferT() override { ReleaseBlock(); }

    uint32_t GetSize() const final { return mSize; }
    uint32_t GetCapacity() const final { return mCapacity; }
    void* GetData() const final { return mBlock; }
    DataPointer GetTypedData() const { return mData; }

    uint32_t Allocate(uint32_t size) final
    {
        if (size == 0)
        {
            ReleaseBlock();
            return 0;
        }
        const uint32_t capacity = BufferDetail::RoundUpToGranule(size, Granule);
        if (capacity != mCapacity)
        {
            ReleaseBlock();
            void* block = GetAllocator().Allocate(capacity);
            if (block == nullptr)
                ThrowBadAlloc();
            mBlock = block;
            mData = static_cast<DataPointer>(block);
            mCapacity = capacity;
        }
        mSize = size;
        return mSize;
    }

    uint32_t SetSize(uint32_t size) final
    {
        if (mCapacity == 0)
            return Allocate(size);
        if (mCapacity < size || mCapacity - size > kEffectiveSlack)
            ResizeBlock(size);
        mSize = size;
        return mSize;
    }

    // Sets the size keeping the contents, for a size that grows step by step (text appended one
    // character at a time): a block too small for it grows to half as much again at least, so the
    // contents are copied a logarithmic number of times. The size is exact; the block never shrinks
    // here (a later SetSize gives back what exceeds the slack).
    uint32_t GrowSize(uint32_t size)
    {
        if (size > mCapacity)
        {
            const uint64_t geometric = uint64_t(mCapacity) + mCapacity / 2;
            ResizeBlock(geometric > size && geometric <= UINT32_MAX ? uint32_t(geometric) : size);
        }
        mSize = size;
        return mSize;
    }

    int32_t Fill(uint8_t value, uint32_t offset, int32_t count) final
    {
        return BufferDetail::Fill(mBlock, mSize, value, offset, count);
    }

    int32_t Fill16(uint16_t value, uint32_t offset, int32_t count) final
    {
        return BufferDetail::Fill16(mBlock, mSize, value, offset, count);
    }

private:
    // The block moved or resized to hold bytes rounded up to the granule (a first block when there is
    // none yet); the contents are kept up to the smaller size.
    void ResizeBlock(uint32_t bytes)
    {
        const uint32_t capacity = BufferDetail::RoundUpToGranule(bytes, Granule);
        void* block = GetAllocator().Reallocate(mBlock, capacity);
        if (block == nullptr && capacity > 0)
            ThrowBadAlloc(); // the old block is still ours and unchanged
        mBlock = block;
        mData = static_cast<DataPointer>(block);
        mCapacity = capacity;
    }

    void ReleaseBlock() noexcept
    {
        if (mBlock != nullptr)
            GetAllocator().Free(mBlock);
        mData = nullptr;
        mSize = 0;
        mBlock = nullptr;
        mCapacity = 0;
    }

    DataPointer mData = nullptr;
    uint32_t mSize = 0;
    void* mBlock = nullptr;
    uint32_t mCapacity = 0;
};

} // namespace Orb

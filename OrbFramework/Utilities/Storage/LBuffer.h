// Reference-counted buffers: the character storage of the strings, pixel storage and file buffers.
// They live on the heap and are held through ConstRCPtr<LIBuffer>; a buffer shared by several holders is
// never written (writers take a private copy first, see CreateCopy and the string's Lock).
#pragma once

#include "OrbFramework/Utilities/Storage/Buffer.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <algorithm>

namespace Orb
{

class LIBuffer : public virtual IBuffer, public virtual LRefCountedObject
{
public:
    // A new buffer of count bytes, zero-filled, holding the bytes from offset on as far as they reach.
    virtual ConstRCPtr<LIBuffer> CopyRange(uint32_t count, uint32_t offset) const = 0;
    // A reference-counted buffer must be copyable for copy-on-write.
    ConstRCPtr<LRefCountedObject> CreateCopy() const override = 0;
};

template <uint32_t Granule, uint32_t Slack, uint32_t Alignment = 8, class DataPointer = char*,
          IAllocator& (*GetAllocator)() = &GetSystemAllocator>
class LBufferT : public BufferT<Granule, Slack, Alignment, DataPointer, GetAllocator>, public LIBuffer
{
    using Storage = BufferT<Granule, Slack, Alignment, DataPointer, GetAllocator>;

public:
    explicit LBufferT(uint32_t size = 0, uint32_t reserve = 0, bool zeroFill = false)
        : Storage(size, reserve, zeroFill)
    {
    }

    // A new buffer held by its first reference.
    static ConstRCPtr<LIBuffer> Create(uint32_t size, uint32_t reserve, bool zeroFill)
    {
        return ConstRCPtr<LIBuffer>(new LBufferT(size, reserve, zeroFill));
    }

    ConstRCPtr<LIBuffer> CopyRange(uint32_t count, uint32_t offset) const override
    {
        auto* copy = new LBufferT(count, 0, true);
        ConstRCPtr<LIBuffer> held(copy);
        const uint32_t size = Storage::GetSize();
        if (offset < size && count > 0)
            std::memcpy(copy->GetData(), static_cast<const char*>(Storage::GetData()) + offset,
                        std::min(count, size - offset));
        return held;
    }

    // A shareable copy of the size bytes; its capacity follows the size, not this buffer's capacity.
    ConstRCPtr<LRefCountedObject> CreateCopy() const override
    {
        const uint32_t size = Storage::GetSize();
        auto* copy = new LBufferT(size, 0, false);
        ConstRCPtr<LRefCountedObject> held(static_cast<LRefCountedObject*>(copy));
        if (size > 0)
            std::memcpy(copy->GetData(), Storage::GetData(), size);
        return held;
    }
};

} // namespace Orb

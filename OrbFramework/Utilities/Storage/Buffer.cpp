/*
 * Out-of-line helpers for BufferT: a capacity rounding that reports overflow as an allocation
 * failure instead of wrapping, and byte and 16-bit fills that check their range against the
 * buffer's size before writing.
 */
#include "OrbFramework/Utilities/Storage/Buffer.h"

namespace Orb::BufferDetail
{

uint32_t RoundUpToGranule(uint32_t n, uint32_t granule)
{
    // Worked in 64 bits so it cannot wrap: n 10 with granule 8 gives 17 / 8 * 8 = 16, while n
    // UINT32_MAX with granule 8 gives 2^32, which throws.
    const uint64_t rounded = (static_cast<uint64_t>(n) + granule - 1) / granule * granule;
    if (rounded > UINT32_MAX)
        ThrowBadAlloc();
    return static_cast<uint32_t>(rounded);
}

int32_t Fill(void* data, uint32_t size, uint8_t value, uint32_t offset, int32_t count)
{
    uint64_t bytes;
    if (count < 0)
    {
        if (size < offset)
            return E_INVALIDARG;
        bytes = size - offset;
    }
    else
    {
        if (size < static_cast<uint64_t>(offset) + static_cast<uint64_t>(count))
            return E_INVALIDARG;
        bytes = static_cast<uint64_t>(count);
    }
    if (bytes > 0)
        std::memset(static_cast<char*>(data) + offset, value, bytes);
    return S_OK;
}

int32_t Fill16(void* data, uint32_t size, uint16_t value, uint32_t offset, int32_t count)
{
    uint64_t items;
    if (count < 0)
    {
        if (size < offset)
            return E_INVALIDARG;
        items = (size - offset) / 2;
    }
    else
    {
        // Size 7, offset 1 and count 3 need 1 + 6 bytes and fit; a negative count at offset 0
        // gives 3 items and leaves the odd last byte as it was.
        if (size < static_cast<uint64_t>(offset) + 2 * static_cast<uint64_t>(count))
            return E_INVALIDARG;
        items = static_cast<uint64_t>(count);
    }
    char* target = static_cast<char*>(data) + offset;
    for (uint64_t i = 0; i < items; ++i)
        std::memcpy(target + 2 * i, &value, 2); // the offset need not be 2-byte aligned
    return S_OK;
}

} // namespace Orb::BufferDetail

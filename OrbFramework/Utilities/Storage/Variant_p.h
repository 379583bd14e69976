// Details of the variant record form shared by the variant's sources.
#pragma once

#include <cstdint>
#include <cstring>

namespace Orb::VariantRecord
{

inline uint32_t ReadWord(const uint8_t* at)
{
    // Records are little-endian whatever the host; assembled byte by byte so no alignment is assumed.
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

inline void WriteWord(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

inline void WriteHeader(uint8_t* at, uint32_t recordSize, int32_t type)
{
    WriteWord(at, recordSize);
    WriteWord(at + 4, 1);
    WriteWord(at + 8, uint32_t(type));
}

// Size of the item record at offset of a compound payload of length bytes, or 0 when the walk must
// end there: fewer than five bytes left, or a record size below a header or beyond the payload's end.
// Every compound walk goes through here, so crafted payloads can neither loop nor lead outside.
inline uint32_t ItemRecordSize(const uint8_t* payload, uint32_t length, uint32_t offset)
{
    if (payload == nullptr || offset >= length || length - offset <= 4)
    {
        return 0;
    }
    const uint32_t size = ReadWord(payload + offset);
    if (size < 12 || size > length - offset)
    {
        return 0;
    }
    return size;
}

} // namespace Orb::VariantRecord

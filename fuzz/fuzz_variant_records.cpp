// Variant records as program files and the device-control library deliver them: whatever the reader
// accepts must stay within its bytes, walk its compounds to an end, and write back to a record that
// reads the same.
#include "OrbFramework/Utilities/Storage/ParamDescriptors.h"
#include "OrbFramework/Utilities/Storage/ParamRanges.h"
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

std::vector<uint8_t> Serialize(const Orb::Variant& v)
{
    uint32_t payload = 0;
    v.GetData(payload);
    std::vector<uint8_t> record(size_t(payload) + Orb::Variant::RecordHeaderSize);
    const int32_t size = Orb::SerializeVariant(v, record.data(), uint32_t(record.size()));
    if (size < 0)
        record.clear();
    else
        record.resize(size_t(size));
    return record;
}

void Walk(const Orb::Variant& v, int depth)
{
    // Every getter on every kind.
    volatile uint64_t sink = uint64_t(v.GetBool()) + uint64_t(v.GetInt64()) + v.GetUInt64() +
                             uint64_t(v.GetInt32()) + v.GetUInt16() + uint64_t(v.GetInt8());
    (void)sink;
    (void)v.GetDouble();
    (void)v.GetFloat();
    if (const char* text = v.GetString())
    {
        if (std::strlen(text) + 1 != v.GetLength())
            std::abort();
    }
    if (v.GetType() != Orb::Variant::TypeCompound || depth > 4)
        return;
    const uint32_t count = v.GetCompoundCount();
    // Every counted item has at least a header, so the count is bounded by the payload.
    if (uint64_t(count) * Orb::Variant::RecordHeaderSize > v.GetLength())
        std::abort();
    for (uint32_t i = 0; i < count && i < 64; ++i)
    {
        Orb::Variant item;
        if (v.GetCompoundItem(i, item) == 0)
            Walk(item, depth + 1);
        else if (!item.IsEmpty())
            std::abort();
    }
    Orb::Variant beyond;
    beyond.SetInt32(1);
    if (v.GetCompoundItem(count, beyond) != -1 || !beyond.IsEmpty())
        std::abort();

    Orb::ParamValue value;
    (void)Orb::ParamValues(v).GetAt(0, value);
    Orb::ParamDescriptor descriptor;
    (void)Orb::ParamDescriptors(v).GetAt(0, descriptor);
    Orb::ParamRange range;
    (void)Orb::ParamRanges(v).GetAt(0, range);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    Orb::Variant v;
    const int32_t result = Orb::DeserializeVariant(v, data, uint32_t(size));
    Walk(v, 0);
    if (result != 0)
        return 0;

    // Accepted records write back to a record that reads the same and writes the same again.
    const std::vector<uint8_t> written = Serialize(v);
    Orb::Variant reread;
    if (written.empty() || Orb::DeserializeVariant(reread, written.data(), uint32_t(written.size())) != 0 ||
        Serialize(reread) != written)
        std::abort();
    // Except for texts, which end at their first zero byte, the record written is the record read.
    if (v.GetType() != Orb::Variant::TypeString &&
        (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0))
        std::abort();

    // A copy is equal byte for byte.
    const Orb::Variant copy(v);
    if (Serialize(copy) != written)
        std::abort();
    return 0;
}

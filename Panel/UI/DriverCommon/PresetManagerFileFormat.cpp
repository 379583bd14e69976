/*
 * Converts between program files and decoded records. DecodeFile judges the header words, then
 * walks the records with DecodeRecord, checking each against the per-parameter sizes that
 * GetValueSizes reads once from a freshly created device model. EncodeFile writes the header and
 * appends one record per value through EncodeRecord. Both directions use IsProgramValue, so a
 * value is written only if the decoder would accept it again.
 */
#include "Panel/UI/DriverCommon/PresetManagerFileFormat.h"

#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <bitset>
#include <cstring>

namespace Orb::PresetFile
{

namespace
{

// Little-endian: the bytes 01 00 00 00 read as 1.
uint32_t ReadWord(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Lowest byte first, so AppendWord(bytes, 1) appends 01 00 00 00, which ReadWord reads back as 1.
void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
}

// Builds a separate device whose ids start at 0, then asks module i for the default of parameter i
// and keeps its length; a missing module gives size 0.
std::array<uint32_t, ParameterCount> ReadSizesFromModel()
{
    const RCPtr<LDevice> device = LDevice::Create();
    device->SetFirstParamID(nullptr, 0, 0);
    std::array<uint32_t, ParameterCount> sizes{};
    for (uint32_t i = 0; i < ParameterCount; ++i)
    {
        const RCPtr<LParameterizedModule> module = device->GetModule(static_cast<int32_t>(i));
        sizes[i] = module ? module->GetParamValueDefault(static_cast<int32_t>(i)).GetLength() : 0;
    }
    return sizes;
}

// Whether the value is one the program holds under index: a byte array of the parameter's size whose
// bytes are all MIDI data bytes.
bool IsProgramValue(uint32_t index, const Variant& value)
{
    if (index >= ParameterCount || value.GetType() != Variant::TypeBytes)
        return false;
    uint32_t length = 0;
    const uint8_t* data = value.GetData(length);
    // A null data pointer is rejected only when bytes are expected, so a zero-length value needs
    // none.
    if (length != GetValueSizes()[index] || (length > 0 && data == nullptr))
        return false;
    for (uint32_t i = 0; i < length; ++i)
    {
        if (data[i] >= 0x80)
            return false;
    }
    return true;
}

} // namespace

const std::array<uint32_t, ParameterCount>& GetValueSizes()
{
    // Built by the first call and kept for the program's life; a function-local static is
    // initialised once even when several threads call it.
    static const std::array<uint32_t, ParameterCount> sizes = ReadSizesFromModel();
    return sizes;
}

uint32_t GetCompleteFileSize()
{
    // Example with the documented sizes (sum 98): 12 + 27 × 24 + 98 = 758.
    uint32_t size = HeaderSize;
    for (const uint32_t valueSize : GetValueSizes())
        size += MinimumRecordSize + valueSize;
    return size;
}

int32_t DecodeRecord(const uint8_t* buffer, size_t size, size_t offset, uint32_t& index, Variant& value)
{
    // Cleared first, so a rejected record never leaves the caller an earlier value.
    value.Clear();
    // Testing offset > size first keeps size - offset from wrapping around below zero.
    if (offset > size || size - offset < MinimumRecordSize)
        return E_FAIL;
    const uint8_t* record = buffer + offset;
    const uint32_t recordSize = ReadWord(record);
    // The size is checked against the remaining bytes, so a record can never reach past the
    // buffer.
    if (recordSize < MinimumRecordSize || recordSize > size - offset)
        return E_FAIL;
    if (ReadWord(record + 4) != 0)
        return E_FAIL;
    index = ReadWord(record + 8);
    if (index >= ParameterCount)
        return E_FAIL;
    // The value record must fill the record exactly: bytes beyond it would belong to no field.
    const uint32_t valueSize = recordSize - RecordHeaderSize;
    // The variant's own size word must match the space left. Example: a 2-byte value has record
    // size 26, so valueSize is 14, and the variant's first word must be 14.
    if (ReadWord(record + RecordHeaderSize) != valueSize ||
        DeserializeVariant(value, record + RecordHeaderSize, valueSize) < 0 || !IsProgramValue(index, value))
    {
        value.Clear();
        return E_FAIL;
    }
    // The caller adds this to the offset to reach the next record.
    return static_cast<int32_t>(recordSize);
}

int32_t DecodeFile(const uint8_t* data, size_t size, std::vector<Record>& records)
{
    records.clear();
    if (data == nullptr || size < HeaderSize)
        return Corrupt;
    // The identity words are judged before the version, so a file from another device is reported
    // as such, whatever its version.
    if (ReadWord(data + 4) != 0 || ReadWord(data + 8) != 0)
        return OtherDevice;
    const uint32_t version = ReadWord(data);
    if (version > FormatVersion)
        return NewerFormat;
    if (version < FormatVersion)
        return OlderFormat;
    // A file larger than the complete size is rejected before any record is parsed, so the reserve
    // below is never outgrown.
    if (size > GetCompleteFileSize())
        return Corrupt;

    // One bit per parameter rejects a repeated index. A file with fewer than 27 records still
    // counts as Loaded.
    std::bitset<ParameterCount> seen;
    records.reserve(ParameterCount);
    size_t offset = HeaderSize;
    while (offset < size)
    {
        Record record;
        const int32_t recordSize = DecodeRecord(data, size, offset, record.index, record.value);
        // The || short-circuits, so seen.test only sees an index that DecodeRecord has already
        // bounded below 27; std::bitset::test would throw otherwise.
        if (recordSize < 0 || seen.test(record.index))
        {
            records.clear();
            return Corrupt;
        }
        seen.set(record.index);
        records.push_back(std::move(record));
        // Every accepted record is at least MinimumRecordSize, so the loop always advances.
        // Leftover bytes shorter than a record make DecodeRecord fail, which yields Corrupt.
        offset += static_cast<size_t>(recordSize);
    }
    return Loaded;
}

int32_t EncodeRecord(uint32_t index, const Variant& value, std::vector<uint8_t>& bytes)
{
    uint32_t length = 0;
    value.GetData(length);
    const size_t start = bytes.size();
    AppendWord(bytes, MinimumRecordSize + length);
    AppendWord(bytes, 0);
    AppendWord(bytes, index);
    // The resize zero-fills the value's space so SerializeVariant can write into place after the
    // 12-byte record header.
    bytes.resize(start + MinimumRecordSize + length);
    const int32_t written =
        SerializeVariant(value, bytes.data() + start + RecordHeaderSize, Variant::RecordHeaderSize + length);
    // Any other byte count rolls the vector back to its length before this record.
    if (written != static_cast<int32_t>(Variant::RecordHeaderSize + length))
    {
        bytes.resize(start);
        return E_FAIL;
    }
    return S_OK;
}

int32_t EncodeFile(const IArray<ParamValue>& values, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (values.GetCount() != ParameterCount)
        return E_FAIL;
    bytes.reserve(GetCompleteFileSize());
    AppendWord(bytes, FormatVersion);
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);
    for (uint32_t i = 0; i < ParameterCount; ++i)
    {
        const Variant& value = values.GetAt(i).value;
        // Each value is checked before encoding, so a value the decoder would refuse never reaches
        // the file.
        if (!IsProgramValue(i, value) || EncodeRecord(i, value, bytes) < 0)
        {
            bytes.clear();
            return E_FAIL;
        }
    }
    return S_OK;
}

} // namespace Orb::PresetFile

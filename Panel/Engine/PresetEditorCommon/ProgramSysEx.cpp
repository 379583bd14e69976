/*
 * Builds and checks the controller's program messages: the request body, the dump's validation and
 * its parsing into 27 byte-array values, and the framed send built from the engine's values.
 */
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"

#include <algorithm>

namespace Orb::ProgramSysEx
{

namespace
{

bool AreDataBytes(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte < 0x80; });
}

} // namespace

std::array<uint8_t, 7> RequestBody(uint8_t program)
{
    return {0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, program};
}

bool IsProgramDump(std::span<const uint8_t> message)
{
    if (message.size() != ProgramMessageLength)
        return false;
    if (!std::equal(DumpHeader.begin(), DumpHeader.end(), message.begin()))
        return false;
    // Checks bytes 7 to 105, that is the program number and the 98 value bytes, for being below
    // 0x80.
    return message[ProgramMessageLength - 1] == 0xF7 &&
           AreDataBytes(message.subspan(DumpHeader.size(), ProgramMessageLength - 1 - DumpHeader.size()));
}

bool ParseProgramDump(std::span<const uint8_t> message, std::array<Variant, ParameterCount>& values)
{
    if (!IsProgramDump(message))
        return false;
    // Parsed into a local array first, so a failure part-way leaves the caller's values untouched.
    std::array<Variant, ParameterCount> parsed;
    uint32_t offset = ValueOffset;
    for (uint32_t i = 0; i < ParameterCount; ++i)
    {
        // Each value takes its fixed size in id order: the first two take bytes 8-9 and 10-11, the
        // transport bytes 12 to 17.
        if (parsed[i].SetBytes(message.data() + offset, ValueSizes[i]) != Variant::TypeBytes)
            return false;
        offset += ValueSizes[i];
    }
    for (uint32_t i = 0; i < ParameterCount; ++i)
        values[i] = std::move(parsed[i]);
    return true;
}

bool BuildProgramSend(int32_t program, const IArray<ParamValue>& values,
                      std::array<uint8_t, ProgramMessageLength>& out)
{
    if (!IsValidProgramNumber(program) || values.GetCount() != ParameterCount)
        return false;
    // Built in a local buffer and copied to out only at the end, so any failed check leaves out
    // unchanged.
    std::array<uint8_t, ProgramMessageLength> message{};
    std::copy(SendHeader.begin(), SendHeader.end(), message.begin());
    message[ProgramNumberOffset] = uint8_t(program);
    uint32_t offset = ValueOffset;
    for (uint32_t i = 0; i < ParameterCount; ++i)
    {
        const Variant& value = values.GetAt(i).value;
        if (value.GetType() != Variant::TypeBytes || value.GetLength() != ValueSizes[i])
            return false;
        uint32_t length = 0;
        const uint8_t* bytes = value.GetConstData(length);
        // Both the declared length and the length of the data itself must match the fixed size
        // before the bytes are copied.
        if (bytes == nullptr || length != ValueSizes[i] || !AreDataBytes({bytes, length}))
            return false;
        std::copy(bytes, bytes + length, message.begin() + offset);
        offset += length;
    }
    message[ProgramMessageLength - 1] = 0xF7;
    out = message;
    return true;
}

} // namespace Orb::ProgramSysEx

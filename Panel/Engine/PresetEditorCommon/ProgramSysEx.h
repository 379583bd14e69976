// The controller's program messages (MIDI system-exclusive): the program request, the program dump the
// controller answers with and the program send. A program is 27 values of fixed sizes, 98 bytes in
// all, carried back to back in id order. Every byte between F0 and F7 is a 7-bit data byte.
//
//   request  F0 47 7F 3F 66 00 01 pp F7                       (9 bytes)
//   dump     F0 47 7F 3F 67 00 63 pp <98 value bytes> F7      (107 bytes)
//   send     F0 47 7F 3F 64 00 63 pp <98 value bytes> F7      (107 bytes)
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <array>
#include <cstdint>
#include <span>

namespace Orb::ProgramSysEx
{

inline constexpr uint32_t ParameterCount = 27;
// Sizes of the 27 values in id order: two MIDI channel settings, the transport, sixteen pads, eight
// knobs. The controller's format, whatever sizes the editor happens to hold.
inline constexpr std::array<uint8_t, ParameterCount> ValueSizes = {2, 2, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                                   4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3};
inline constexpr uint32_t ValueByteCount = 98;
inline constexpr uint32_t ProgramMessageLength = 107;
// Where the values start in a framed dump or send.
inline constexpr uint32_t ValueOffset = 8;
inline constexpr uint32_t ProgramNumberOffset = 7;

inline constexpr std::array<uint8_t, 7> DumpHeader = {0xF0, 0x47, 0x7F, 0x3F, 0x67, 0x00, 0x63};
inline constexpr std::array<uint8_t, 7> SendHeader = {0xF0, 0x47, 0x7F, 0x3F, 0x64, 0x00, 0x63};
inline constexpr std::array<uint8_t, 6> IdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// Program numbers travel as one data byte: 0 is the working memory, 1 to 4 the stored programs.
constexpr bool IsValidProgramNumber(int32_t program)
{
    return program >= 0 && program <= 0x7F;
}

// The request for a program without its F0 and F7 (47 7F 3F 66 00 01 pp), as it is handed to the
// sending operation that frames it.
std::array<uint8_t, 7> RequestBody(uint8_t program);

// A program dump: exactly 107 bytes, the dump header, 7-bit bytes up to the last, which is F7.
bool IsProgramDump(std::span<const uint8_t> message);

// Cuts a program dump into its 27 values, each a byte array (type 14) of its fixed size. False, with
// the values untouched, when the message is no program dump.
bool ParseProgramDump(std::span<const uint8_t> message, std::array<Variant, ParameterCount>& values);

// The framed program send for the program number and the 27 values in id order. False, with out
// untouched, when the program number is not a data byte, there are not 27 values, a value is not a
// byte array of its fixed size or holds a byte of 0x80 or more: a message with such a byte inside
// would end early at the controller or be taken for another message.
bool BuildProgramSend(int32_t program, const IArray<ParamValue>& values,
                      std::array<uint8_t, ProgramMessageLength>& out);

} // namespace Orb::ProgramSysEx

// The program file (".tvk") as bytes: a header of three little-endian words (format version 1, two
// device-identity words 0 and 0), then one record per parameter:
//   record size (24 + n), reserved 0, parameter index 0..26,
//   the value as one serialised variant: {12 + n, 1, type 14, n value bytes}.
// With the controller's value sizes a whole file is 758 bytes.
//
// Program files come from users and from disk, so the decoder checks the whole file before anything is
// applied: every record must be well formed, name a parameter of the program once, and hold a byte
// array of exactly that parameter's size whose bytes are MIDI data (below 0x80). Nothing it allocates is
// sized by the file.
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orb::PresetFile
{

inline constexpr uint32_t FormatVersion = 1;
inline constexpr uint32_t HeaderSize = 12;
// Size, reserved word and index in front of the value record.
inline constexpr uint32_t RecordHeaderSize = 12;
// A record whose value has no payload at all.
inline constexpr uint32_t MinimumRecordSize = RecordHeaderSize + Variant::RecordHeaderSize;
inline constexpr uint32_t ParameterCount = 27;

// Results of reading a program file.
enum LoadResult : int32_t
{
    Loaded = 0,
    OlderFormat = -1,        // version 0
    NewerFormat = -2,        // version 2 and above
    Corrupt = -3,            // cannot be read, or not a well-formed program file
    OtherDevice = -4,        // the identity words name another controller
    TranslationFailure = -5, // the values could not be carried into the editor's program
    // The editor's program holds (some of) the file's values, but the engine refused others, or its
    // write to the device failed: the program is the file's only in the editor.
    AppliedNotTaken = -6,
};

// The byte size of each parameter's value (2, 2, 6, sixteen times 4, eight times 3), as the parameter
// model's defaults have them.
const std::array<uint32_t, ParameterCount>& GetValueSizes();
// The size of a file holding every parameter once: the largest valid file.
uint32_t GetCompleteFileSize();

struct Record
{
    uint32_t index = 0;
    Variant value;
};

// Decodes the record at offset of a buffer of size bytes into index and value. The record's size
// (what the next record's offset adds), or E_FAIL when the record is not one this format allows.
int32_t DecodeRecord(const uint8_t* buffer, size_t size, size_t offset, uint32_t& index, Variant& value);
// Checks a whole file. Loaded with records filled in file order; otherwise the load result, records
// empty. The header is judged first (identity, then version), so a file of another device or of
// another format version is reported as such even when the rest would not be readable.
int32_t DecodeFile(const uint8_t* data, size_t size, std::vector<Record>& records);

// Appends one record for the value under index; E_FAIL (nothing appended) when the value cannot be
// serialised.
int32_t EncodeRecord(uint32_t index, const Variant& value, std::vector<uint8_t>& bytes);
// The file of exactly 27 values, value i under index i. E_FAIL (bytes empty) for another count or for a
// value this format does not allow (it could not be loaded again).
int32_t EncodeFile(const IArray<ParamValue>& values, std::vector<uint8_t>& bytes);

} // namespace Orb::PresetFile

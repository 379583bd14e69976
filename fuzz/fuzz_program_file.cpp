// The program-file reader on arbitrary bytes. A file it accepts holds each parameter at most once, as a
// byte array of that parameter's size made of MIDI data bytes, and is exactly the file a save of those
// records writes: nothing in it is ignored. A file it refuses gives one of the failure results and no
// record.
#include "Panel/UI/DriverCommon/PresetManagerFileFormat.h"

#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace PresetFile = Orb::PresetFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<PresetFile::Record> records;
    const int32_t result = PresetFile::DecodeFile(data, size, records);
    if (result != PresetFile::Loaded)
    {
        if (!records.empty() || result < PresetFile::OtherDevice || result > PresetFile::OlderFormat)
            std::abort();
        return 0;
    }
    std::bitset<PresetFile::ParameterCount> seen;
    std::vector<uint8_t> written = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const PresetFile::Record& record : records)
    {
        if (record.index >= PresetFile::ParameterCount || seen.test(record.index))
            std::abort();
        seen.set(record.index);
        uint32_t length = 0;
        const uint8_t* bytes = record.value.GetData(length);
        if (record.value.GetType() != Orb::Variant::TypeBytes ||
            length != PresetFile::GetValueSizes()[record.index])
            std::abort();
        for (uint32_t i = 0; i < length; ++i)
        {
            if (bytes[i] >= 0x80)
                std::abort();
        }
        if (PresetFile::EncodeRecord(record.index, record.value, written) != 0)
            std::abort();
    }
    if (written != std::vector<uint8_t>(data, data + size))
        std::abort();
    return 0;
}

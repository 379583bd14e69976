// Arbitrary driver chunks through the capture layer's reassembly and the program dump check. The input
// is a series of chunks, each a length byte and its bytes: 0xFF stands for a damaged message, 0xFE for
// a full 256-byte buffer, n for n + 1 bytes. A chunk completes its message as the port layer rules
// (shorter than a buffer, or ending in F7). Every message must begin with F0 and stay within the limit,
// and a dump that passes the check must cut into exactly its 27 values.
#include "Panel/Engine/PresetEditorCommon/MidiSysExAssembler.h"
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orb::MidiSysExAssembler assembler(Orb::WString(u"fuzz"));
    size_t offset = 0;
    while (offset < size)
    {
        const uint8_t control = data[offset++];
        if (control == 0xFF)
        {
            assembler.DiscardMessage();
            continue;
        }
        const size_t wanted = control == 0xFE ? 256 : size_t(control) + 1;
        const size_t count = wanted < size - offset ? wanted : size - offset;
        const uint8_t* chunk = data + offset;
        offset += count;
        const bool complete = count < 256 || (count > 0 && chunk[count - 1] == 0xF7);
        const auto message = assembler.AddChunk(chunk, uint32_t(count), complete);
        if (!message)
            continue;
        const std::span<const uint8_t> bytes(message->GetData(), message->GetLength());
        if (bytes.empty() || bytes[0] != 0xF0 || bytes.size() > Orb::MidiSysExAssembler::MaximumMessageLength)
            std::abort();
        std::array<Orb::Variant, Orb::ProgramSysEx::ParameterCount> values;
        const bool parsed = Orb::ProgramSysEx::ParseProgramDump(bytes, values);
        if (parsed != Orb::ProgramSysEx::IsProgramDump(bytes))
            std::abort();
        for (uint32_t i = 0; parsed && i < values.size(); ++i)
        {
            if (values[i].GetType() != Orb::Variant::TypeBytes ||
                values[i].GetLength() != Orb::ProgramSysEx::ValueSizes[i])
                std::abort();
        }
    }
    return 0;
}

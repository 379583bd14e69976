#include "Platform/Midi/MidiTypes.h"

#include <gtest/gtest.h>

using namespace Platform::Midi;

namespace
{

TEST(SysExBuffer, CompletesAMessageWhenShortOrEndingInF7)
{
    struct Case
    {
        size_t recorded;
        uint8_t lastByte;
        bool completes;
    };
    const Case cases[] = {
        {0, 0x00, true},                 // handed back empty
        {1, 0xF0, true},                 // short
        {255, 0x10, true},               // one short of full
        {kSysExBufferSize, 0x10, false}, // full, the message goes on
        {kSysExBufferSize, 0xF7, true},  // full and ends the message
        {kSysExBufferSize, 0xF8, false}, // only F7 ends a message
    };
    for (const Case& c : cases)
    {
        SysExBuffer buffer;
        buffer.recorded = c.recorded;
        if (c.recorded > 0)
        {
            buffer.bytes[c.recorded - 1] = c.lastByte;
        }
        EXPECT_EQ(buffer.CompletesMessage(), c.completes) << c.recorded << " " << int(c.lastByte);
    }
}

} // namespace

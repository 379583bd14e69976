#include "Platform/Midi/ShortMessage.h"

#include <gtest/gtest.h>

using namespace Platform::Midi;

namespace
{

struct LengthCase
{
    uint8_t firstStatus;
    uint8_t lastStatus;
    size_t length;
};

TEST(ShortMessage, WireLengthFollowsTheStatusByte)
{
    const LengthCase cases[] = {
        {0x00, 0x7F, 0}, // data bytes
        {0x80, 0xBF, 3}, // note off/on, key pressure, control change
        {0xC0, 0xDF, 2}, // program change, channel pressure
        {0xE0, 0xEF, 3}, // pitch bend
        {0xF0, 0xF0, 0}, // system exclusive is no short message
        {0xF1, 0xF1, 2}, {0xF2, 0xF2, 3},
        {0xF3, 0xF3, 2}, {0xF4, 0xF6, 1}, // undefined and tune request carry no data
        {0xF7, 0xF7, 0}, {0xF8, 0xFF, 1}, // real time
    };
    for (const LengthCase& range : cases)
    {
        for (unsigned status = range.firstStatus; status <= range.lastStatus; ++status)
        {
            EXPECT_EQ(WireLengthOfShortMessage(static_cast<uint8_t>(status)), range.length)
                << std::hex << status;
        }
    }
}

TEST(ShortMessage, PacksFirstByteLowest)
{
    const uint8_t noteOn[] = {0x90, 0x3C, 0x64};
    EXPECT_EQ(PackShortMessage(noteOn), 0x643C90u);
    const uint8_t programChange[] = {0xC5, 0x07};
    EXPECT_EQ(PackShortMessage(programChange), 0x07C5u);
    const uint8_t tooLong[] = {0x90, 0x3C, 0x64, 0x55};
    EXPECT_EQ(PackShortMessage(tooLong), 0x643C90u);
}

TEST(ShortMessage, UnpacksAsManyBytesAsTheStatusImplies)
{
    EXPECT_EQ(UnpackShortMessage(0x643C90), (std::vector<uint8_t>{0x90, 0x3C, 0x64}));
    // Bytes beyond the message's length are ignored, whatever they hold.
    EXPECT_EQ(UnpackShortMessage(0xFF6607C5), (std::vector<uint8_t>{0xC5, 0x07}));
    EXPECT_EQ(UnpackShortMessage(0xFFFFFFF8), (std::vector<uint8_t>{0xF8}));
    EXPECT_EQ(UnpackShortMessage(0x0772F2), (std::vector<uint8_t>{0xF2, 0x72, 0x07}));
}

TEST(ShortMessage, UnpackRefusesWhatIsNoShortMessage)
{
    const uint32_t refused[] = {
        0x00643C3C, // data byte first
        0x000000F0, // start of system exclusive
        0x000000F7, // end of system exclusive
        0x00803C90, // data byte with the top bit set
        0x0000B0C0, // program number with the top bit set
    };
    for (const uint32_t packed : refused)
    {
        EXPECT_TRUE(UnpackShortMessage(packed).empty()) << std::hex << packed;
    }
}

} // namespace

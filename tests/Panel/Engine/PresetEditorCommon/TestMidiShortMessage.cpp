#include "Panel/Engine/PresetEditorCommon/MidiShortMessage.h"

#include <gtest/gtest.h>

namespace
{

struct LengthCase
{
    uint8_t status;
    uint32_t sent;     // what a short send reports
    uint32_t captured; // what a captured message keeps
};

// Capture and send disagree on purpose for the system common messages: a captured F1-F5 keeps its
// status byte alone.
const LengthCase kLengthCases[] = {
    {0x80, 3, 3},
    {0x90, 3, 3},
    {0xA5, 3, 3},
    {0xBF, 3, 3},
    {0xC0, 2, 2},
    {0xCF, 2, 2},
    {0xD3, 2, 2},
    {0xDF, 2, 2},
    {0xE0, 3, 3},
    {0xEF, 3, 3},
    {0xF1, 2, 1},
    {0xF2, 3, 1},
    {0xF3, 2, 1},
    {0xF4, 2, 1},
    {0xF5, 2, 1},
    {0xF6, 1, 1},
    {0xF8, 1, 1},
    {0xFA, 1, 1},
    {0xFE, 1, 1},
    {0xFF, 1, 1},
    // Not short messages: a send never reports them; a capture keeps what it got.
    {0xF0, 0, 1},
    {0xF7, 0, 1},
    {0x00, 0, 1},
    {0x7F, 0, 1},
};

TEST(MidiShortMessage, LengthsBySendAndByCaptureFollowTheirTables)
{
    for (const LengthCase& c : kLengthCases)
    {
        SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << int(c.status));
        EXPECT_EQ(Orb::GetShortMessageLength(c.status), c.sent);
        EXPECT_EQ(Orb::GetCapturedShortMessageLength(c.status), c.captured);
    }
}

} // namespace

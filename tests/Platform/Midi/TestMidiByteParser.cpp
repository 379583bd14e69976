/*
 * Checks MidiByteParser, which turns a raw MIDI byte stream into packed short messages and runs of
 * system-exclusive bytes, both passed to a Sink. TextSink records each callback as a string.
 * Normalised then joins the adjacent runs of one message, so each case compares equal whether the
 * input is fed whole, byte by byte, or split at any single position. The remaining tests cover the
 * dropped-byte count and how Reset and Discard differ for an open system-exclusive message.
 */
#include "Platform/Midi/MidiByteParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Platform::Midi;

namespace
{

// Records the parser's output as text, so that expectations read like the wire:
// "S:643C90" for a short message, "X:F0 01 02" for a run, "X:...|" when the run ends the message.
class TextSink : public MidiByteParser::Sink
{
public:
    void OnShortMessage(uint32_t packedMessage) override
    {
        char text[16];
        // %X prints no leading zeros, so a program change 0x07C5 is written "S:7C5".
        std::snprintf(text, sizeof text, "S:%X", packedMessage);
        mEvents.emplace_back(text);
    }
    void OnSysExBytes(std::span<const uint8_t> bytes, bool endsMessage) override
    {
        std::string text = "X:";
        for (size_t index = 0; index < bytes.size(); ++index)
        {
            char byte[4];
            // Only the first byte has no leading space.
            std::snprintf(byte, sizeof byte, index == 0 ? "%02X" : " %02X", bytes[index]);
            text += byte;
        }
        if (endsMessage)
        {
            // A run that ends the message gets the bar even when it holds no bytes, giving "X:|".
            text += "|";
        }
        mEvents.push_back(text);
    }
    std::vector<std::string> mEvents;
};

// Joins consecutive runs of one message so that results do not depend on how the input was cut.
std::vector<std::string> Normalised(const std::vector<std::string>& events)
{
    std::vector<std::string> joined;
    bool open = false;
    for (const std::string& event : events)
    {
        // rfind with a start position of zero is a starts-with test.
        if (event.rfind("X:", 0) == 0)
        {
            std::string body = event.substr(2);
            // Joins only onto an open run. After a bar, or after a short message, a new entry is
            // started instead.
            if (open && !joined.back().ends_with("|"))
            {
                // Adds a space only when both sides hold bytes. For example, "X:F0 01" plus "02
                // F7|" gives "X:F0 01 02 F7|", while "X:F0 01 02" plus "|" gives "X:F0 01 02|".
                if (!body.empty() && body != "|" && joined.back().size() > 2)
                {
                    joined.back() += " ";
                }
                joined.back() += body;
            }
            else
            {
                joined.push_back(event);
            }
            open = !joined.back().ends_with("|");
            continue;
        }
        joined.push_back(event);
        // A short message closes the run, so runs on either side of a real-time byte stay separate
        // entries.
        open = false;
    }
    return joined;
}

struct ParseCase
{
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> expected; // normalised
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.what;
}

class MidiByteParserCases : public testing::TestWithParam<ParseCase>
{
};

TEST_P(MidiByteParserCases, SameResultWhateverTheCutting)
{
    const ParseCase& parseCase = GetParam();
    // In one piece, byte by byte, and cut at every single position.
    {
        MidiByteParser parser;
        TextSink sink;
        parser.Feed(parseCase.bytes, sink);
        EXPECT_EQ(Normalised(sink.mEvents), parseCase.expected) << parseCase.what << " in one piece";
    }
    {
        MidiByteParser parser;
        TextSink sink;
        for (const uint8_t byte : parseCase.bytes)
        {
            parser.Feed(std::span(&byte, 1), sink);
        }
        EXPECT_EQ(Normalised(sink.mEvents), parseCase.expected) << parseCase.what << " byte by byte";
    }
    // Cuts run from 1 to size minus 1, so neither part is ever empty.
    for (size_t cut = 1; cut < parseCase.bytes.size(); ++cut)
    {
        MidiByteParser parser;
        TextSink sink;
        const std::span bytes(parseCase.bytes);
        parser.Feed(bytes.first(cut), sink);
        parser.Feed(bytes.subspan(cut), sink);
        EXPECT_EQ(Normalised(sink.mEvents), parseCase.expected) << parseCase.what << " cut at " << cut;
    }
}

// In these cases a note-on's velocity of 0 packs as 0x3E90, with no leading zero shown. After the
// F2 song position, 3C 00 has no running status and is dropped. The note-on cut off by C0 is
// dropped, and C0 05 packs as 5C0.
INSTANTIATE_TEST_SUITE_P(
    Wire, MidiByteParserCases,
    testing::Values(
        ParseCase{"channel messages",
                  {0x90, 0x3C, 0x64, 0xC5, 0x07, 0xE0, 0x00, 0x40},
                  {"S:643C90", "S:7C5", "S:4000E0"}},
        ParseCase{
            "running status", {0x90, 0x3C, 0x64, 0x3E, 0x00, 0x40, 0x10}, {"S:643C90", "S:3E90", "S:104090"}},
        ParseCase{"running status of a two-byte message", {0xD3, 0x10, 0x20}, {"S:10D3", "S:20D3"}},
        ParseCase{"system common clears running status",
                  {0x90, 0x3C, 0x64, 0xF2, 0x10, 0x20, 0x3C, 0x00},
                  {"S:643C90", "S:2010F2"}},
        ParseCase{"song select, time code, tune request",
                  {0xF3, 0x05, 0xF1, 0x21, 0xF6},
                  {"S:5F3", "S:21F1", "S:F6"}},
        ParseCase{"system exclusive", {0xF0, 0x47, 0x7F, 0xF7}, {"X:F0 47 7F F7|"}},
        ParseCase{"real time inside system exclusive",
                  {0xF0, 0x01, 0xF8, 0x02, 0xF7},
                  {"X:F0 01", "S:F8", "X:02 F7|"}},
        ParseCase{"real time inside a channel message", {0x90, 0x3C, 0xFE, 0x64}, {"S:FE", "S:643C90"}},
        ParseCase{"system exclusive cut short by a status byte",
                  {0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64},
                  {"X:F0 01 02|", "S:643C90"}},
        ParseCase{"a new system exclusive cuts the previous one short",
                  {0xF0, 0x01, 0xF0, 0x02, 0xF7},
                  {"X:F0 01|", "X:F0 02 F7|"}},
        ParseCase{"stray data and end bytes are dropped", {0x10, 0x20, 0xF7, 0x90, 0x3C, 0x64}, {"S:643C90"}},
        ParseCase{"a message without all its data bytes is dropped", {0x90, 0x3C, 0xC0, 0x05}, {"S:5C0"}}));

TEST(MidiByteParser, CountsDroppedBytes)
{
    MidiByteParser parser;
    TextSink sink;
    const uint8_t bytes[] = {0x10, 0x20, 0xF7, 0x90, 0x3C, 0xC0, 0x05};
    parser.Feed(bytes, sink);
    // Two stray data bytes, a lone F7 and the unfinished note-on (status and one data byte).
    EXPECT_EQ(parser.DroppedByteCount(), 5u);
}

TEST(MidiByteParser, ResetEndsAMessageInProgressAndDiscardForgetsIt)
{
    const uint8_t start[] = {0xF0, 0x01, 0x02};
    const uint8_t rest[] = {0x03, 0xF7};
    {
        MidiByteParser parser;
        TextSink sink;
        parser.Feed(start, sink);
        EXPECT_TRUE(parser.InSysEx());
        // Reset reports the end of the open message as an empty run, "X:|". The following 03 F7
        // then have no F0 before them and produce nothing.
        parser.Reset(sink);
        parser.Feed(rest, sink);
        EXPECT_EQ(sink.mEvents, (std::vector<std::string>{"X:F0 01 02", "X:|"}));
    }
    {
        MidiByteParser parser;
        TextSink sink;
        parser.Feed(start, sink);
        // Discard drops the open message without telling the sink and leaves the parser outside
        // system exclusive, so 03 F7 are dropped here too.
        parser.Discard();
        parser.Feed(rest, sink);
        EXPECT_EQ(sink.mEvents, (std::vector<std::string>{"X:F0 01 02"}));
        EXPECT_FALSE(parser.InSysEx());
    }
}

} // namespace

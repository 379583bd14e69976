#include "Panel/Engine/PresetEditorCommon/MidiSysExAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// F0, data bytes counting up, F7.
Bytes SysEx(size_t length)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = uint8_t(i & 0x7F);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

struct Chunk
{
    Bytes bytes;
    bool complete;
};

// Feeds the chunks and collects the messages they complete.
std::vector<Bytes> Assemble(Orb::MidiSysExAssembler& assembler, const std::vector<Chunk>& chunks)
{
    std::vector<Bytes> messages;
    for (const Chunk& chunk : chunks)
    {
        const auto message =
            assembler.AddChunk(chunk.bytes.data(), uint32_t(chunk.bytes.size()), chunk.complete);
        if (message)
        {
            messages.emplace_back(message->GetData(), message->GetData() + message->GetLength());
            EXPECT_EQ(message->GetPortName(), Orb::WString(u"Port A"));
            EXPECT_EQ(message->GetTimeStamp(), 0u);
        }
    }
    return messages;
}

// Cuts a message into driver chunks of the given sizes; the last one completes it.
std::vector<Chunk> Cut(const Bytes& message, const std::vector<size_t>& sizes)
{
    std::vector<Chunk> chunks;
    size_t offset = 0;
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        chunks.push_back(
            {Bytes(message.begin() + offset, message.begin() + offset + sizes[i]), i + 1 == sizes.size()});
        offset += sizes[i];
    }
    return chunks;
}

class MidiSysExAssemblerTest : public testing::Test
{
protected:
    Orb::MidiSysExAssembler mAssembler{Orb::WString(u"Port A")};
};

TEST_F(MidiSysExAssemblerTest, JoinsTheChunksOfOneMessageIntoOneAnnouncement)
{
    const Bytes message = SysEx(600);
    const auto messages = Assemble(mAssembler, Cut(message, {256, 256, 88}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], message);
    EXPECT_FALSE(mAssembler.HasPending());
}

TEST_F(MidiSysExAssemblerTest, AFullChunkThatStartsAndEndsTheMessageStandsAlone)
{
    const Bytes message = SysEx(256);
    EXPECT_EQ(Assemble(mAssembler, {{message, true}}), std::vector<Bytes>{message});
}

TEST_F(MidiSysExAssemblerTest, ChunksBelongingToNoMessageBegunWithF0AreDropped)
{
    // A lone complete chunk without F0, then the middle and end of a message whose start was lost:
    // nothing of them is announced, and the next real message comes through whole.
    const Bytes tail = {0x01, 0x02, 0xF7};
    Bytes middle(256, 0x33);
    const Bytes next = SysEx(20);
    EXPECT_EQ(Assemble(mAssembler, {{tail, true}, {middle, false}, {tail, true}, {next, true}}),
              std::vector<Bytes>{next});
}

TEST_F(MidiSysExAssemblerTest, AChunkStartingWithF0DropsAStaleFragment)
{
    // A message lost its end (the driver dropped it); the next message must not be glued to it.
    Bytes fragment = SysEx(300);
    fragment.resize(256);
    const Bytes dump = SysEx(107);
    EXPECT_EQ(Assemble(mAssembler, {{fragment, false}, {dump, true}}), std::vector<Bytes>{dump});
}

TEST_F(MidiSysExAssemblerTest, ADiscardedMessageLosesItsFirstChunksAndItsRest)
{
    const Bytes message = SysEx(600);
    auto chunks = Cut(message, {256, 256, 88});
    Assemble(mAssembler, {chunks[0]});
    mAssembler.DiscardMessage();
    EXPECT_FALSE(mAssembler.HasPending());
    EXPECT_TRUE(Assemble(mAssembler, {chunks[1], chunks[2]}).empty());
    // The next message is not affected.
    EXPECT_EQ(Assemble(mAssembler, Cut(message, {256, 256, 88})), std::vector<Bytes>{message});
}

TEST_F(MidiSysExAssemblerTest, AMessageLongerThanTheLimitIsDroppedWholeAndTheNextOneComesThrough)
{
    const size_t limit = Orb::MidiSysExAssembler::MaximumMessageLength;
    Bytes start(256, 0x10);
    start[0] = 0xF0;
    const Bytes middle(256, 0x11);
    std::vector<Chunk> chunks = {{start, false}};
    for (size_t held = 256; held <= limit; held += 256)
        chunks.push_back({middle, false});
    chunks.push_back({{0x12, 0xF7}, true});
    EXPECT_TRUE(Assemble(mAssembler, chunks).empty());
    EXPECT_FALSE(mAssembler.HasPending());

    // Exactly at the limit is still a message.
    Bytes atLimit(limit, 0x13);
    atLimit.front() = 0xF0;
    atLimit.back() = 0xF7;
    std::vector<size_t> sizes(limit / 256, 256);
    const auto messages = Assemble(mAssembler, Cut(atLimit, sizes));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].size(), limit);
}

TEST_F(MidiSysExAssemblerTest, ClearDropsThePendingMessageOnly)
{
    const Bytes message = SysEx(600);
    const auto chunks = Cut(message, {256, 256, 88});
    Assemble(mAssembler, {chunks[0]});
    EXPECT_TRUE(mAssembler.HasPending());
    mAssembler.Clear();
    EXPECT_FALSE(mAssembler.HasPending());
    EXPECT_TRUE(Assemble(mAssembler, {chunks[1], chunks[2]}).empty());
}

TEST_F(MidiSysExAssemblerTest, EmptyOrNullChunksChangeNothing)
{
    EXPECT_FALSE(mAssembler.AddChunk(nullptr, 5, true));
    EXPECT_FALSE(mAssembler.AddChunk(nullptr, 0, false));
    const Bytes message = SysEx(10);
    EXPECT_EQ(Assemble(mAssembler, {{message, true}}), std::vector<Bytes>{message});
}

} // namespace

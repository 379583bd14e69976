#include "Platform/Midi/VirtualBackEnd.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>

using namespace Platform::Midi;
using namespace MidiTest;
using Kind = InputReport::Kind;

namespace
{

// Active sensing: a real-time byte, so it may follow part of a system-exclusive message without
// ending it. Once its report is in, everything injected before it has been processed.
constexpr uint8_t kMarker = 0xFE;

class VirtualInput : public testing::Test
{
protected:
    void SetUp() override
    {
        mBackEnd->SetClock([this] { return mNow.load(); });
        ASSERT_EQ(mBackEnd->OpenInputPort(mDevice->Port(), mHandler, mPort), Result::Ok);
    }

    void PrimeAndStart()
    {
        mHandler.Prime(*mPort);
        ASSERT_EQ(mPort->Start(), Result::Ok);
    }

    std::vector<size_t> DataChunkSizes() const
    {
        std::vector<size_t> sizes;
        for (const InputReport& report : mHandler.Reports())
        {
            if (report.kind == Kind::SysExData)
            {
                sizes.push_back(report.bytes.size());
            }
        }
        return sizes;
    }

    std::atomic<uint64_t> mNow{1000};
    std::shared_ptr<VirtualBackEnd> mBackEnd = std::make_shared<VirtualBackEnd>();
    std::shared_ptr<VirtualInputDevice> mDevice = mBackEnd->AddInputDevice("Corvane Tavik Rededaze");
    RecordingInputHandler mHandler;
    std::unique_ptr<InputPort> mPort; // closed before the handler goes
};

TEST_F(VirtualInput, ShortMessagesArriveWithTheirBytesInOrder)
{
    PrimeAndStart();
    // Note on, program change, clock, song position (its data bytes ride along in the word).
    ASSERT_TRUE(mDevice->Inject({0x90, 0x3C, 0x64, 0xC5, 0x07, 0xF8, 0xF2, 0x10, 0x20}));
    ASSERT_TRUE(mHandler.WaitForReports(4));
    EXPECT_EQ(mHandler.ShortMessages(), (std::vector<uint32_t>{0x643C90, 0x07C5, 0xF8, 0x2010F2}));
}

TEST_F(VirtualInput, TimeStampsCountFromTheStartOfCapture)
{
    PrimeAndStart(); // at 1000
    mNow = 1250;
    ASSERT_TRUE(mDevice->Inject({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(mHandler.WaitForReports(1));
    ASSERT_EQ(mPort->Stop(), Result::Ok);
    mNow = 5000;
    ASSERT_EQ(mPort->Start(), Result::Ok);
    mNow = 5007;
    ASSERT_TRUE(mDevice->Inject({0x80, 0x3C, 0x00}));
    ASSERT_TRUE(mHandler.WaitForReports(2));
    const auto reports = mHandler.Reports();
    EXPECT_EQ(reports[0].timeStamp, 250u);
    EXPECT_EQ(reports[1].timeStamp, 7u);
}

TEST_F(VirtualInput, NothingArrivesBeforeStartOrAfterStop)
{
    mHandler.Prime(*mPort);
    EXPECT_FALSE(mDevice->Inject({0x90, 0x3C, 0x64}));
    ASSERT_EQ(mPort->Start(), Result::Ok);
    ASSERT_TRUE(mDevice->Inject({0x90, 0x3D, 0x64}));
    ASSERT_EQ(mPort->Stop(), Result::Ok);
    EXPECT_FALSE(mDevice->Inject({0x90, 0x3E, 0x64}));
    EXPECT_FALSE(mDevice->IsStarted());
    ASSERT_EQ(mPort->Start(), Result::Ok);
    ASSERT_TRUE(mDevice->Inject({0x90, 0x3F, 0x64}));
    ASSERT_TRUE(mHandler.WaitUntil(
        [&] { return !mHandler.ShortMessages().empty() && mHandler.ShortMessages().back() == 0x643F90; }));
    // The message queued before Stop may or may not have been delivered before Stop took it back;
    // those injected while stopped never are.
    for (const uint32_t message : mHandler.ShortMessages())
    {
        EXPECT_NE(message, 0x643C90u);
        EXPECT_NE(message, 0x643E90u);
    }
}

// The completion rule must give back every message whole, whatever its length and however the
// device's bytes were cut, and buffers must be full except for the last of each message.
struct ChunkingCase
{
    size_t length;
    size_t piece; // bytes per Inject call
};

void PrintTo(const ChunkingCase& c, std::ostream* os)
{
    *os << c.length << " bytes in pieces of " << c.piece;
}

class VirtualInputChunking : public VirtualInput, public testing::WithParamInterface<ChunkingCase>
{
};

TEST_P(VirtualInputChunking, MessagesComeBackWholeThroughTheCompletionRule)
{
    PrimeAndStart();
    const auto [length, piece] = GetParam();
    const Bytes message = MakeSysEx(length, static_cast<uint8_t>(length));
    for (size_t offset = 0; offset < message.size(); offset += piece)
    {
        const size_t size = std::min(piece, message.size() - offset);
        ASSERT_TRUE(mDevice->Inject(std::span(message).subspan(offset, size)));
    }
    ASSERT_TRUE(mHandler.WaitForSysExMessages(1));
    EXPECT_EQ(mHandler.SysExMessages(), std::vector<Bytes>{message});

    std::vector<size_t> expected(length / kSysExBufferSize, kSysExBufferSize);
    if (length % kSysExBufferSize != 0)
    {
        expected.push_back(length % kSysExBufferSize);
    }
    EXPECT_EQ(DataChunkSizes(), expected);
    EXPECT_EQ(mDevice->DroppedByteCount(), 0u);
}

std::vector<ChunkingCase> ChunkingCases()
{
    std::vector<ChunkingCase> cases;
    for (const size_t length : {2, 9, 107, 255, 256, 257, 511, 512, 513, 600, 1000})
    {
        for (const size_t piece : {size_t{1}, size_t{7}, size_t{100}, size_t{256}, size_t{300}, size_t{2000}})
        {
            cases.push_back({length, piece});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LengthsAndPieces, VirtualInputChunking, testing::ValuesIn(ChunkingCases()));

TEST_F(VirtualInput, SixHundredBytesArriveAsTwoFullBuffersAndEightyEight)
{
    PrimeAndStart();
    const Bytes message = MakeSysEx(600);
    ASSERT_TRUE(mDevice->Inject(message));
    ASSERT_TRUE(mHandler.WaitForSysExMessages(1));
    EXPECT_EQ(DataChunkSizes(), (std::vector<size_t>{256, 256, 88}));
    const auto reports = mHandler.Reports();
    // Only the last chunk completes the message by the rule.
    EXPECT_NE(reports[0].bytes.back(), 0xF7);
    EXPECT_NE(reports[1].bytes.back(), 0xF7);
    EXPECT_EQ(reports[2].bytes.back(), 0xF7);
}

TEST_F(VirtualInput, EachMessageStartsInAFreshBuffer)
{
    PrimeAndStart();
    const Bytes first = MakeSysEx(9, 1);
    const Bytes second = MakeSysEx(300, 2);
    const Bytes third = MakeSysEx(107, 3);
    Bytes wire = first;
    wire.insert(wire.end(), second.begin(), second.end());
    wire.insert(wire.end(), third.begin(), third.end());
    ASSERT_TRUE(mDevice->Inject(wire));
    ASSERT_TRUE(mHandler.WaitForSysExMessages(3));
    EXPECT_EQ(mHandler.SysExMessages(), (std::vector<Bytes>{first, second, third}));
    EXPECT_EQ(DataChunkSizes(), (std::vector<size_t>{9, 256, 44, 107}));
}

TEST_F(VirtualInput, RealTimeBytesInsideSystemExclusiveAreShortMessagesInWireOrder)
{
    PrimeAndStart();
    Bytes wire = MakeSysEx(20);
    wire.insert(wire.begin() + 10, 0xF8);
    wire.push_back(0xFE);
    ASSERT_TRUE(mDevice->Inject(wire));
    ASSERT_TRUE(mHandler.WaitForReports(3));
    const auto reports = mHandler.Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].kind, Kind::ShortMessage);
    EXPECT_EQ(reports[0].packedMessage, 0xF8u);
    EXPECT_EQ(reports[1].kind, Kind::SysExData);
    EXPECT_EQ(reports[1].bytes, MakeSysEx(20));
    EXPECT_EQ(reports[2].packedMessage, 0xFEu);
}

TEST_F(VirtualInput, AMessageCutShortComesBackWithWhatArrived)
{
    PrimeAndStart();
    Bytes wire = MakeSysEx(300);
    wire.resize(280);
    const Bytes next = {0x90, 0x3C, 0x64};
    wire.insert(wire.end(), next.begin(), next.end());
    ASSERT_TRUE(mDevice->Inject(wire));
    ASSERT_TRUE(mHandler.WaitForReports(3));
    EXPECT_EQ(DataChunkSizes(), (std::vector<size_t>{256, 24}));
    EXPECT_EQ(mHandler.ShortMessages(), (std::vector<uint32_t>{0x643C90}));
}

TEST_F(VirtualInput, BuffersAreUsedInTheOrderTheyWereQueued)
{
    mHandler.SetRequeue(false);
    PrimeAndStart();
    for (uint8_t seed = 0; seed < 3; ++seed)
    {
        ASSERT_TRUE(mDevice->Inject(MakeSysEx(10, seed)));
    }
    ASSERT_TRUE(mHandler.WaitForReports(3));
    const auto reports = mHandler.Reports();
    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ(reports[index].buffer, &mHandler.Buffers()[index]);
    }
}

TEST_F(VirtualInput, WithoutAQueuedBufferSystemExclusiveIsLostButShortMessagesAreNot)
{
    SysExBuffer onlyBuffer;
    ASSERT_EQ(mPort->AddBuffer(onlyBuffer), Result::Ok);
    ASSERT_EQ(mPort->Start(), Result::Ok);
    // The only buffer takes the first 256 bytes; the rest of the message finds none.
    ASSERT_TRUE(mDevice->Inject(MakeSysEx(600)));
    ASSERT_TRUE(mDevice->Inject({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(mHandler.WaitForReports(2));
    EXPECT_EQ(DataChunkSizes(), (std::vector<size_t>{256}));
    EXPECT_EQ(mHandler.ShortMessages(), (std::vector<uint32_t>{0x643C90}));
    EXPECT_EQ(mDevice->DroppedByteCount(), 600u - 256u);

    // With a buffer back in place the next message arrives whole; the lost tail is not mistaken
    // for its beginning.
    ASSERT_EQ(mPort->AddBuffer(onlyBuffer), Result::Ok);
    const Bytes next = MakeSysEx(107, 9);
    ASSERT_TRUE(mDevice->Inject(next));
    ASSERT_TRUE(mHandler.WaitForReports(3));
    EXPECT_EQ(mHandler.Reports().back().bytes, next);
}

TEST_F(VirtualInput, ABufferCannotBeQueuedTwice)
{
    SysExBuffer buffer;
    ASSERT_EQ(mPort->AddBuffer(buffer), Result::Ok);
    EXPECT_EQ(mPort->AddBuffer(buffer), Result::InvalidArgument);
    // Nor while it is being filled.
    ASSERT_EQ(mPort->Start(), Result::Ok);
    Bytes partial = MakeSysEx(300);
    partial.resize(100);
    ASSERT_TRUE(mDevice->Inject(partial));
    ASSERT_TRUE(mDevice->Inject({kMarker}));
    ASSERT_TRUE(mHandler.WaitForReports(1));
    EXPECT_EQ(mPort->AddBuffer(buffer), Result::InvalidArgument);
    EXPECT_EQ(mDevice->QueuedBufferCount(), 1u);
}

TEST_F(VirtualInput, StopHandsBackThePartlyFilledBufferOnly)
{
    mHandler.SetRequeue(false);
    PrimeAndStart();
    Bytes partial = MakeSysEx(300);
    partial.resize(100);
    ASSERT_TRUE(mDevice->Inject(partial));
    // The back end holds the first buffer, partly filled, until the message goes on.
    ASSERT_TRUE(mDevice->Inject({kMarker}));
    ASSERT_TRUE(mHandler.WaitForReports(1));
    ASSERT_EQ(mPort->Stop(), Result::Ok);
    // Stop returns only once the buffer is back.
    const auto reports = mHandler.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].kind, Kind::SysExData);
    EXPECT_EQ(reports[1].bytes, partial);
    EXPECT_EQ(mDevice->QueuedBufferCount(), 2u);
    // The rest of the interrupted message is not taken for a message after a restart.
    ASSERT_EQ(mPort->Start(), Result::Ok);
    const Bytes whole = MakeSysEx(300);
    ASSERT_TRUE(mDevice->Inject(std::span(whole).subspan(100)));
    const Bytes next = MakeSysEx(9);
    ASSERT_TRUE(mDevice->Inject(next));
    ASSERT_TRUE(mHandler.WaitForReports(3));
    EXPECT_EQ(mHandler.Reports().back().bytes, next);
}

TEST_F(VirtualInput, ResetHandsBackEveryBufferBeforeItReturns)
{
    mHandler.SetRequeue(false);
    PrimeAndStart();
    Bytes partial = MakeSysEx(300);
    partial.resize(40);
    ASSERT_TRUE(mDevice->Inject(partial));
    ASSERT_TRUE(mDevice->Inject({kMarker}));
    ASSERT_TRUE(mHandler.WaitForReports(1));
    ASSERT_EQ(mPort->Reset(), Result::Ok);
    auto reports = mHandler.Reports();
    ASSERT_EQ(reports.size(), 4u);
    reports.erase(reports.begin());
    // The one being filled first, with its bytes, then the empty ones in queue order.
    EXPECT_EQ(reports[0].buffer, &mHandler.Buffers()[0]);
    EXPECT_EQ(reports[0].bytes, partial);
    EXPECT_EQ(reports[1].buffer, &mHandler.Buffers()[1]);
    EXPECT_TRUE(reports[1].bytes.empty());
    EXPECT_EQ(reports[2].buffer, &mHandler.Buffers()[2]);
    EXPECT_TRUE(reports[2].bytes.empty());
    EXPECT_EQ(mDevice->QueuedBufferCount(), 0u);
    EXPECT_FALSE(mDevice->IsStarted());
}

TEST_F(VirtualInput, BuffersQueuedAgainDuringResetStayQueued)
{
    PrimeAndStart(); // re-queues every buffer that comes back
    ASSERT_EQ(mPort->Reset(), Result::Ok);
    EXPECT_EQ(mHandler.ReportCount(), 3u);
    EXPECT_EQ(mDevice->QueuedBufferCount(), 3u);
    ASSERT_EQ(mPort->Start(), Result::Ok);
    ASSERT_TRUE(mDevice->Inject(MakeSysEx(9)));
    ASSERT_TRUE(mHandler.WaitForSysExMessages(1));
}

TEST_F(VirtualInput, RefusedStartAndRefusedBuffers)
{
    mDevice->SetFaults({.refuseStart = true, .refuseAddBuffer = true, .sysExChunkSizes = {}});
    SysExBuffer buffer;
    EXPECT_EQ(mPort->AddBuffer(buffer), Result::Refused);
    EXPECT_EQ(mPort->Start(), Result::Refused);
    EXPECT_FALSE(mDevice->Inject({0x90, 0x3C, 0x64}));
    EXPECT_EQ(mDevice->QueuedBufferCount(), 0u);

    mDevice->SetFaults({});
    EXPECT_EQ(mPort->AddBuffer(buffer), Result::Ok);
    EXPECT_EQ(mPort->Start(), Result::Ok);
    EXPECT_TRUE(mDevice->Inject({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(mHandler.WaitForReports(1));
}

TEST_F(VirtualInput, OddChunkingBreaksMessagesWhereTheDeviceSays)
{
    mDevice->SetFaults({.sysExChunkSizes = {200}});
    PrimeAndStart();
    ASSERT_TRUE(mDevice->Inject(MakeSysEx(450)));
    ASSERT_TRUE(mHandler.WaitForReports(3));
    EXPECT_EQ(DataChunkSizes(), (std::vector<size_t>{200, 200, 50}));
    // A short chunk that does not end the message defeats the completion rule: this is the
    // misbehaviour the fault exists to produce.
    EXPECT_EQ(mHandler.SysExMessages().front().size(), 200u);

    mDevice->SetFaults({.sysExChunkSizes = {10, 256}});
    ASSERT_TRUE(mDevice->Inject(MakeSysEx(300)));
    ASSERT_TRUE(mHandler.WaitForReports(6));
    EXPECT_EQ(DataChunkSizes(), (std::vector<size_t>{200, 200, 50, 10, 256, 34}));
}

TEST_F(VirtualInput, InjectedChunksComeBackExactlyAsGiven)
{
    PrimeAndStart();
    Bytes wholeInOne = MakeSysEx(256);
    Bytes noStart = {0x01, 0x02, 0x03};
    ASSERT_TRUE(mDevice->InjectSysExChunk(wholeInOne));
    ASSERT_TRUE(mDevice->InjectSysExChunk(noStart));
    ASSERT_TRUE(mHandler.WaitForReports(2));
    const auto reports = mHandler.Reports();
    EXPECT_EQ(reports[0].bytes, wholeInOne);
    EXPECT_EQ(reports[1].bytes, noStart);
    // A full chunk starting with F0 and ending with F7 is a message by itself; one without F0 is not.
    EXPECT_EQ(mHandler.SysExMessages(), std::vector<Bytes>{wholeInOne});
}

TEST_F(VirtualInput, DamagedMessageComesBackAsAnErrorAndTheNextOneIsWhole)
{
    PrimeAndStart();
    Bytes partial = MakeSysEx(300, 1);
    partial.resize(50);
    ASSERT_TRUE(mDevice->Inject(partial));
    ASSERT_TRUE(mDevice->InjectSysExError({}));
    // The rest of the damaged message is lost; the next message is whole.
    const Bytes whole = MakeSysEx(300, 1);
    ASSERT_TRUE(mDevice->Inject(std::span(whole).subspan(50)));
    const Bytes next = MakeSysEx(107, 2);
    ASSERT_TRUE(mDevice->Inject(next));
    ASSERT_TRUE(mHandler.WaitForReports(2));
    const auto reports = mHandler.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, Kind::SysExError);
    EXPECT_EQ(reports[0].bytes, partial);
    EXPECT_EQ(reports[1].kind, Kind::SysExData);
    EXPECT_EQ(mHandler.SysExMessages(), std::vector<Bytes>{next});

    // An error outside any message comes back in the next queued buffer, holding what was given.
    const Bytes garbage = {0xF0, 0x12, 0x34};
    ASSERT_TRUE(mDevice->InjectSysExError(garbage));
    ASSERT_TRUE(mHandler.WaitForReports(3));
    EXPECT_EQ(mHandler.Reports()[2].kind, Kind::SysExError);
    EXPECT_EQ(mHandler.Reports()[2].bytes, garbage);
    // Error buffers are re-queued like any other.
    EXPECT_TRUE(mHandler.WaitUntil([&] { return mDevice->QueuedBufferCount() == 3; }));
}

TEST_F(VirtualInput, UnplugIsReportedAndEndsCapture)
{
    PrimeAndStart();
    mDevice->Unplug();
    ASSERT_TRUE(mHandler.WaitForReports(1));
    EXPECT_EQ(mHandler.Reports()[0].kind, Kind::Disconnected);
    EXPECT_FALSE(mDevice->Inject({0x90, 0x3C, 0x64}));
    EXPECT_EQ(mPort->Start(), Result::Disconnected);
    EXPECT_TRUE(mBackEnd->ListInputPorts().empty());
    // Unplugging twice reports once.
    mDevice->Unplug();
    mPort->Close();
    EXPECT_EQ(mHandler.ReportCount(), 1u);
}

TEST_F(VirtualInput, AClosedPortAnswersClosed)
{
    PrimeAndStart();
    mPort->Close();
    SysExBuffer buffer;
    EXPECT_EQ(mPort->Start(), Result::Closed);
    EXPECT_EQ(mPort->Stop(), Result::Closed);
    EXPECT_EQ(mPort->Reset(), Result::Closed);
    EXPECT_EQ(mPort->AddBuffer(buffer), Result::Closed);
    EXPECT_FALSE(mDevice->Inject({0x90, 0x3C, 0x64}));
    EXPECT_FALSE(mDevice->IsOpen());
    // Close lets go of the queued buffers without handing them back.
    EXPECT_EQ(mHandler.ReportCount(), 0u);
}

TEST_F(VirtualInput, ClosingWithAMessagePendingDropsIt)
{
    PrimeAndStart();
    Bytes partial = MakeSysEx(600);
    partial.resize(300); // one full buffer handed over, the next partly filled
    ASSERT_TRUE(mDevice->Inject(partial));
    ASSERT_TRUE(mHandler.WaitForReports(1));
    mPort->Close();
    EXPECT_EQ(mHandler.ReportCount(), 1u);
    EXPECT_TRUE(mHandler.SysExMessages().empty());
}

} // namespace

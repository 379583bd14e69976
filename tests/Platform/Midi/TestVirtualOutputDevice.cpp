/*
 * Tests an output port on a virtual back end's output device. The fixture adds one device and
 * opens a port onto it with a recording handler. Each test sends through the port, then checks
 * what the device recorded and which tagged completions the handler reported. Fault settings make
 * the device refuse sends, or hold or drop completions. Unplugging and closing are checked for the
 * results that later sends return.
 */
#include "Platform/Midi/VirtualBackEnd.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace Platform::Midi;
using namespace MidiTest;
using Message = VirtualOutputDevice::Message;

namespace
{

class VirtualOutput : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here stops the test body from running, so every test can use mPort
        // without checking it.
        ASSERT_EQ(mBackEnd->OpenOutputPort(mDevice->Port(), mHandler, mPort), Result::Ok);
    }

    // Members start in declaration order, and mDevice is built from mBackEnd, so mBackEnd must
    // stay declared first.
    std::shared_ptr<VirtualBackEnd> mBackEnd = std::make_shared<VirtualBackEnd>();
    std::shared_ptr<VirtualOutputDevice> mDevice = mBackEnd->AddOutputDevice("Corvane Tavik Rededaze");
    RecordingOutputHandler mHandler;
    std::unique_ptr<OutputPort> mPort;
};

// The packed message keeps its status in the low byte and data bytes above it; onTheWire is only
// compared when expected is Ok.
struct ShortSendCase
{
    uint32_t packed;
    Result expected;
    Bytes onTheWire;
};

// Lets the test framework print a case readably in failure output instead of as raw bytes.
void PrintTo(const ShortSendCase& c, std::ostream* os)
{
    *os << "message 0x" << std::hex << c.packed << std::dec << ", result " << static_cast<int>(c.expected);
}

class VirtualShortSend : public VirtualOutput, public testing::WithParamInterface<ShortSendCase>
{
};

TEST_P(VirtualShortSend, SendsAsManyBytesAsTheStatusImpliesOrRefuses)
{
    const auto& [packed, expected, onTheWire] = GetParam();
    EXPECT_EQ(mPort->SendShort(packed), expected);
    if (expected == Result::Ok)
    {
        // A short send is recorded as one message that is not long, with 0 as its third field.
        EXPECT_EQ(mDevice->Received(), (std::vector<Message>{{false, onTheWire, 0}}));
    }
    else
    {
        EXPECT_TRUE(mDevice->Received().empty());
    }
}

// The packed value 0x643C90 reads from the low byte up: status 0x90, then 0x3C and 0x64, so three
// bytes go out. For 0xAB0005C0 the status 0xC0 takes one data byte, 0x05. In 0x803C90 the second
// data byte, 0x80, has its top bit set, so the send is refused.
INSTANTIATE_TEST_SUITE_P(
    Messages, VirtualShortSend,
    testing::Values(ShortSendCase{0x643C90, Result::Ok, {0x90, 0x3C, 0x64}},
                    ShortSendCase{0xAB0005C0, Result::Ok, {0xC0, 0x05}}, // bytes past the message are ignored
                    ShortSendCase{0x2010F2, Result::Ok, {0xF2, 0x10, 0x20}},
                    ShortSendCase{0x05F3, Result::Ok, {0xF3, 0x05}}, ShortSendCase{0xF8, Result::Ok, {0xF8}},
                    ShortSendCase{0x3C, Result::InvalidArgument, {}}, // no status byte
                    ShortSendCase{0xF0, Result::InvalidArgument, {}}, // system exclusive needs SendLong
                    ShortSendCase{0xF7, Result::InvalidArgument, {}},
                    ShortSendCase{0x803C90, Result::InvalidArgument, {}})); // data byte with top bit

TEST_F(VirtualOutput, LongMessagesAreCopiedAndConfirmedWithTheirTag)
{
    Bytes request = {0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x03, 0xF7};
    ASSERT_EQ(mPort->SendLong(request, 41), Result::Ok);
    request.assign(request.size(), 0); // the caller may reuse its bytes at once
    const Bytes program = MakeSysEx(107);
    ASSERT_EQ(mPort->SendLong(program, 42), Result::Ok);
    // The test does not take completions to have arrived when SendLong returns, so it waits for
    // both.
    ASSERT_TRUE(mHandler.WaitForCompletions(2));
    EXPECT_EQ(mHandler.Completions(), (std::vector<uint64_t>{41, 42}));
    const auto received = mDevice->Received();
    ASSERT_EQ(received.size(), 2u);
    // This still holds the original bytes although the caller's buffer was zeroed, so the port
    // kept its own copy.
    EXPECT_EQ(received[0], (Message{true, {0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x03, 0xF7}, 41}));
    EXPECT_EQ(received[1], (Message{true, program, 42}));
}

TEST_F(VirtualOutput, LongMessageSizeLimits)
{
    // An empty message and one byte over kMaxLongMessageSize are both refused before anything
    // reaches the device.
    EXPECT_EQ(mPort->SendLong({}, 1), Result::InvalidArgument);
    EXPECT_EQ(mPort->SendLong(Bytes(kMaxLongMessageSize + 1, 0x10), 2), Result::InvalidArgument);
    EXPECT_TRUE(mDevice->Received().empty());
    // Whatever the bytes, the largest size is accepted and a lone byte too.
    EXPECT_EQ(mPort->SendLong(Bytes(kMaxLongMessageSize, 0x10), 3), Result::Ok);
    EXPECT_EQ(mPort->SendLong(Bytes{0xF7}, 4), Result::Ok);
    ASSERT_TRUE(mHandler.WaitForCompletions(2));
    // Only tags 3 and 4 appear: the two refused sends produce no completion.
    EXPECT_EQ(mHandler.Completions(), (std::vector<uint64_t>{3, 4}));
}

TEST_F(VirtualOutput, RefusedSendsLeaveNoTrace)
{
    // The designated initializer sets one fault and leaves the others at their defaults, so only
    // short sends are refused here.
    mDevice->SetFaults({.refuseShortSend = true});
    EXPECT_EQ(mPort->SendShort(0x643C90), Result::Refused);
    EXPECT_EQ(mPort->SendLong(MakeSysEx(9), 1), Result::Ok);

    mDevice->SetFaults({.refuseLongSend = true});
    EXPECT_EQ(mPort->SendLong(MakeSysEx(9), 2), Result::Refused);
    EXPECT_EQ(mPort->SendShort(0x643C90), Result::Ok);

    ASSERT_TRUE(mHandler.WaitForCompletions(1));
    // Tag 2 was refused, so only tag 1 has completed at this point.
    EXPECT_EQ(mHandler.Completions(), (std::vector<uint64_t>{1}));
    const auto received = mDevice->Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].isLong);
    EXPECT_FALSE(received[1].isLong);
    // The refused send's completion never comes: a later send's is the next one.
    mDevice->SetFaults({});
    EXPECT_EQ(mPort->SendLong(MakeSysEx(9), 3), Result::Ok);
    ASSERT_TRUE(mHandler.WaitForCompletions(2));
    EXPECT_EQ(mHandler.Completions(), (std::vector<uint64_t>{1, 3}));
}

TEST_F(VirtualOutput, HeldCompletionsComeWhenReleasedInSendOrder)
{
    // With held completions the device still records each message but keeps its confirmation until
    // ReleaseHeldCompletions.
    mDevice->SetFaults({.completion = SendCompletion::Held});
    ASSERT_EQ(mPort->SendLong(MakeSysEx(9), 7), Result::Ok);
    ASSERT_EQ(mPort->SendLong(MakeSysEx(9), 8), Result::Ok);
    // The device has the messages, the program has no confirmation yet.
    EXPECT_EQ(mDevice->ReceivedCount(), 2u);
    EXPECT_EQ(mDevice->HeldCompletionCount(), 2u);
    EXPECT_TRUE(mHandler.Completions().empty());
    mDevice->ReleaseHeldCompletions();
    ASSERT_TRUE(mHandler.WaitForCompletions(2));
    EXPECT_EQ(mHandler.Completions(), (std::vector<uint64_t>{7, 8}));
    EXPECT_EQ(mDevice->HeldCompletionCount(), 0u);
}

TEST_F(VirtualOutput, AConfirmationThatNeverComesDoesNotBlockTheNextSend)
{
    // With Never the confirmation is dropped rather than held, so the held count stays 0 and only
    // tag 2 is ever reported.
    mDevice->SetFaults({.completion = SendCompletion::Never});
    ASSERT_EQ(mPort->SendLong(MakeSysEx(9), 1), Result::Ok);
    EXPECT_EQ(mDevice->HeldCompletionCount(), 0u);
    mDevice->SetFaults({});
    ASSERT_EQ(mPort->SendLong(MakeSysEx(9), 2), Result::Ok);
    ASSERT_TRUE(mHandler.WaitForCompletions(1));
    EXPECT_EQ(mHandler.Completions(), (std::vector<uint64_t>{2}));
}

TEST_F(VirtualOutput, ConfirmationsReleasedAfterCloseAreNotReported)
{
    mDevice->SetFaults({.completion = SendCompletion::Held});
    ASSERT_EQ(mPort->SendLong(MakeSysEx(9), 1), Result::Ok);
    mPort->Close();
    // Releasing after Close empties the held list but reports nothing to the closed port's
    // handler.
    mDevice->ReleaseHeldCompletions();
    EXPECT_TRUE(mHandler.Completions().empty());
    EXPECT_EQ(mDevice->HeldCompletionCount(), 0u);
}

TEST_F(VirtualOutput, AReceiverCanAnswerThroughAnInputDevice)
{
    // The shape of a simulated device: whatever arrives on its input is echoed back, one higher.
    const auto answerDevice = mBackEnd->AddInputDevice("Corvane Tavik Rededaze");
    RecordingInputHandler inputHandler;
    std::unique_ptr<InputPort> input;
    ASSERT_EQ(mBackEnd->OpenInputPort(answerDevice->Port(), inputHandler, input), Result::Ok);
    inputHandler.Prime(*input);
    ASSERT_EQ(input->Start(), Result::Ok);
    // The receiver runs for each message the device gets and adds one to its second byte. The
    // short send 0x90 0x3C 0x64 comes back as 0x90 0x3D 0x64, reported packed as 0x643D90.
    mDevice->SetReceiver(
        [&](const Message& message)
        {
            Bytes answer = message.bytes;
            answer[1] = static_cast<uint8_t>(answer[1] + 1);
            answerDevice->Inject(answer);
        });

    ASSERT_EQ(mPort->SendLong(Bytes{0xF0, 0x10, 0xF7}, 1), Result::Ok);
    ASSERT_EQ(mPort->SendShort(0x643C90), Result::Ok);
    ASSERT_TRUE(inputHandler.WaitForReports(2));
    EXPECT_EQ(inputHandler.SysExMessages(), (std::vector<Bytes>{{0xF0, 0x11, 0xF7}}));
    EXPECT_EQ(inputHandler.ShortMessages(), (std::vector<uint32_t>{0x643D90}));
    // The receiver captures locals by reference, so it is cleared before they go out of scope.
    mDevice->SetReceiver(nullptr);
}

TEST_F(VirtualOutput, UnplugIsReportedAndSendsAnswerDisconnected)
{
    mDevice->Unplug();
    ASSERT_TRUE(mHandler.WaitForDisconnected());
    EXPECT_EQ(mPort->SendShort(0x643C90), Result::Disconnected);
    EXPECT_EQ(mPort->SendLong(MakeSysEx(9), 1), Result::Disconnected);
    EXPECT_TRUE(mDevice->Received().empty());
    // An unplugged device also drops out of the back end's list of output ports.
    EXPECT_TRUE(mBackEnd->ListOutputPorts().empty());
}

TEST_F(VirtualOutput, AClosedPortAnswersClosed)
{
    mPort->Close();
    EXPECT_EQ(mPort->SendShort(0x643C90), Result::Closed);
    EXPECT_EQ(mPort->SendLong(MakeSysEx(9), 1), Result::Closed);
    EXPECT_TRUE(mDevice->Received().empty());
    EXPECT_FALSE(mDevice->IsOpen());
}

TEST_F(VirtualOutput, WaitForReceivedGivesUpWhenNothingCame)
{
    // With nothing sent, the wait times out and returns false; after one message the count of 1 is
    // reached at once.
    EXPECT_FALSE(mDevice->WaitForReceived(1, std::chrono::milliseconds(1)));
    ASSERT_EQ(mPort->SendShort(0xF8), Result::Ok);
    EXPECT_TRUE(mDevice->WaitForReceived(1, std::chrono::milliseconds(1)));
}

} // namespace

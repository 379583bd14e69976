/*
 * Stress-tests the virtual MIDI back end from several threads at once. Input tests build random
 * traffic that keeps both the expected messages and their raw wire bytes, push the wire through
 * Inject in random pieces from worker threads, and rebuild what the handler heard with
 * HeardInOrder for comparison. Other input tests race Close, Stop, Reset and port destruction
 * against flooding injectors or a blocked handler call, counting any handler call that lands after
 * the port was shut. Output tests send from several threads and check request tags and
 * confirmations after Close.
 */
#include "Platform/Midi/ShortMessage.h"
#include "Platform/Midi/VirtualBackEnd.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <thread>
#include <variant>

using namespace Platform::Midi;
using namespace MidiTest;
using Kind = InputReport::Kind;

namespace
{

// A message as the program sees it: a short message word or a whole system-exclusive message.
using Heard = std::variant<uint32_t, Bytes>;

// Pairs what the program should hear with the exact bytes that produce it: messages[i] is the i-th
// message laid into wire, so comparing heard output with messages checks both content and order.
struct Traffic
{
    std::vector<Heard> messages;
    Bytes wire;
};

// The seed fixes the sequence, so equal seeds and counts give identical traffic; each of the count
// iterations appends exactly one message, drawn with equal odds from four kinds.
Traffic MakeTraffic(unsigned seed, size_t count)
{
    std::mt19937 random(seed);
    Traffic traffic;
    for (size_t index = 0; index < count; ++index)
    {
        switch (random() % 4)
        {
        case 0:
        {
            // Lengths run from 2 to 701 bytes, so some messages fit a single buffer and others
            // span several.
            const Bytes message = MakeSysEx(2 + random() % 700, static_cast<uint8_t>(random()));
            traffic.messages.emplace_back(message);
            traffic.wire.insert(traffic.wire.end(), message.begin(), message.end());
            break;
        }
        case 1:
        {
            // The low nibble of the status byte takes any of 16 values; data bytes stay below 128
            // so none is read as a status byte.
            const Bytes noteOn = {static_cast<uint8_t>(0x90 | (random() % 16)),
                                  static_cast<uint8_t>(random() % 128), static_cast<uint8_t>(random() % 128)};
            traffic.messages.emplace_back(PackShortMessage(noteOn));
            traffic.wire.insert(traffic.wire.end(), noteOn.begin(), noteOn.end());
            break;
        }
        case 2:
        {
            const Bytes programChange = {static_cast<uint8_t>(0xC0 | (random() % 16)),
                                         static_cast<uint8_t>(random() % 128)};
            traffic.messages.emplace_back(PackShortMessage(programChange));
            traffic.wire.insert(traffic.wire.end(), programChange.begin(), programChange.end());
            break;
        }
        default:
            // A single-byte message whose packed word is the byte itself.
            traffic.messages.emplace_back(0xF8u);
            traffic.wire.push_back(0xF8);
            break;
        }
    }
    return traffic;
}

// Sends the wire in random pieces, as a device driver might hand it over.
void InjectInPieces(VirtualInputDevice& device, const Bytes& wire, unsigned seed)
{
    std::mt19937 random(seed);
    for (size_t offset = 0; offset < wire.size();)
    {
        // Pieces of 1 to 400 bytes, clipped to what is left, so cuts fall anywhere, including
        // inside messages; Inject's result is not checked here.
        const size_t size = std::min<size_t>(1 + random() % 400, wire.size() - offset);
        device.Inject(std::span(wire).subspan(offset, size));
        offset += size;
    }
}

// The messages in the order the program heard them, system-exclusive ones joined by the rule.
std::vector<Heard> HeardInOrder(const std::vector<InputReport>& reports)
{
    std::vector<Heard> heard;
    // The joiner carries a partial system-exclusive message across reports, so its chunks become
    // one entry only when Add returns a value.
    SysExJoiner joiner;
    for (const InputReport& report : reports)
    {
        // Reports of other kinds, such as errors, are skipped.
        if (report.kind == Kind::ShortMessage)
        {
            heard.emplace_back(report.packedMessage);
        }
        else if (report.kind == Kind::SysExData)
        {
            if (auto message = joiner.Add(report.bytes.data(), report.bytes.size()))
            {
                heard.emplace_back(std::move(*message));
            }
        }
    }
    return heard;
}

// The handler is on the heap so it keeps its address when the struct is moved out of OpenStarted
// and into a vector; port is declared last, so it is destroyed before the handler.
struct OpenedInput
{
    std::shared_ptr<VirtualInputDevice> device;
    std::unique_ptr<RecordingInputHandler> handler = std::make_unique<RecordingInputHandler>();
    std::unique_ptr<InputPort> port;
};

OpenedInput OpenStarted(VirtualBackEnd& backEnd, const std::string& name)
{
    OpenedInput opened;
    opened.device = backEnd.AddInputDevice(name);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
    EXPECT_EQ(backEnd.OpenInputPort(opened.device->Port(), *opened.handler, opened.port), Result::Ok);
    // Prime runs before Start so the port has buffers when capture begins.
    opened.handler->Prime(*opened.port);
    EXPECT_EQ(opened.port->Start(), Result::Ok);
    return opened;
}

// Each device gets 400 messages from its own thread; each handler must hear exactly its own
// traffic, in wire order, with no byte dropped.
TEST(VirtualInputConcurrency, MixedTrafficFromSeveralDevicesArrivesWholeAndInWireOrder)
{
    VirtualBackEnd backEnd;
    constexpr size_t kDevices = 4;
    std::vector<OpenedInput> inputs;
    std::vector<Traffic> traffic;
    for (size_t index = 0; index < kDevices; ++index)
    {
        inputs.push_back(OpenStarted(backEnd, "Device " + std::to_string(index)));
        // Traffic seeds index + 1 and injection seeds index + 7 give each device different content
        // and independent cut points.
        traffic.push_back(MakeTraffic(static_cast<unsigned>(index + 1), 400));
    }
    std::vector<std::thread> injectors;
    for (size_t index = 0; index < kDevices; ++index)
    {
        injectors.emplace_back(
            [&, index] {
                InjectInPieces(*inputs[index].device, traffic[index].wire, static_cast<unsigned>(index + 7));
            });
    }
    // Joining ends injection, but delivery may still lag, hence the wait below.
    for (std::thread& injector : injectors)
    {
        injector.join();
    }
    for (size_t index = 0; index < kDevices; ++index)
    {
        const auto& expected = traffic[index].messages;
        // Waits until enough messages are heard; the equality check then catches extras, losses or
        // reordering.
        ASSERT_TRUE(inputs[index].handler->WaitUntil(
            [&] { return HeardInOrder(inputs[index].handler->Reports()).size() >= expected.size(); }));
        EXPECT_TRUE(HeardInOrder(inputs[index].handler->Reports()) == expected) << "device " << index;
        EXPECT_EQ(inputs[index].device->DroppedByteCount(), 0u);
    }
}

TEST(VirtualInputConcurrency, NoHandlerCallAfterCloseReturns)
{
    VirtualBackEnd backEnd;
    // Twenty rounds give a late call many chances to show.
    for (int round = 0; round < 20; ++round)
    {
        OpenedInput input = OpenStarted(backEnd, "Flooded");
        std::atomic<bool> closed{false};
        std::atomic<int> callsAfterClose{0};
        input.handler->SetHook(
            [&](const InputReport&)
            {
                // closed is set only after Close returns, so any call that sees it true came after
                // Close returned.
                if (closed)
                {
                    ++callsAfterClose;
                }
            });
        std::atomic<bool> stopFlooding{false};
        std::thread flood(
            [&]
            {
                const Traffic traffic = MakeTraffic(static_cast<unsigned>(round), 50);
                while (!stopFlooding)
                {
                    InjectInPieces(*input.device, traffic.wire, 3);
                }
            });
        // Makes sure the flood is actually being delivered before closing.
        ASSERT_TRUE(input.handler->WaitForReports(5));
        input.port->Close();
        closed = true;
        // The flood keeps injecting into the closed port until this flag stops it.
        stopFlooding = true;
        flood.join();
        EXPECT_EQ(callsAfterClose, 0);
        EXPECT_FALSE(input.device->IsOpen());
    }
}

TEST(VirtualInputConcurrency, CloseWaitsForARunningHandlerCall)
{
    VirtualBackEnd backEnd;
    OpenedInput input = OpenStarted(backEnd, "Slow");
    Gate inCall;
    Gate release;
    std::atomic<bool> closeReturned{false};
    std::atomic<bool> closeReturnedDuringCall{false};
    input.handler->SetHook(
        [&](const InputReport&)
        {
            inCall.Open();
            release.Wait();
            // Records whether Close had already returned when the blocked call finished.
            closeReturnedDuringCall = closeReturned.load();
        });
    ASSERT_TRUE(input.device->Inject({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(input.device->Inject({0x90, 0x3D, 0x64})); // pending behind the blocked call
    // Returns once the first call is blocked inside the hook.
    ASSERT_TRUE(inCall.Wait());
    std::thread closer(
        [&]
        {
            input.port->Close();
            closeReturned = true;
        });
    // Close stops capture at once, then waits for the call; release the call only after that.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Polls until Close has stopped capture, bounded by kPatience so a hang fails the test instead
    // of blocking it.
    while (input.device->IsStarted() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::yield();
    }
    EXPECT_FALSE(input.device->IsStarted());
    release.Open();
    closer.join();
    // The hook reads closeReturned only after release, so false means Close was still waiting for
    // the call.
    EXPECT_FALSE(closeReturnedDuringCall);
    // The message that was still pending was dropped, not delivered.
    EXPECT_EQ(input.handler->ReportCount(), 1u);
}

// Close called on the handler's own thread must not wait on itself; of three injected notes only
// the first reaches the handler.
TEST(VirtualInputConcurrency, AHandlerMayCloseItsOwnPort)
{
    VirtualBackEnd backEnd;
    OpenedInput input = OpenStarted(backEnd, "Self closing");
    Gate closedInside;
    input.handler->SetHook(
        [&](const InputReport&)
        {
            // The gate makes Close run only in the first call.
            if (!closedInside.IsOpen())
            {
                input.port->Close();
                closedInside.Open();
            }
        });
    ASSERT_TRUE(input.device->Inject({0x90, 0x3C, 0x64, 0x90, 0x3D, 0x64, 0x90, 0x3E, 0x64}));
    ASSERT_TRUE(closedInside.Wait());
    EXPECT_FALSE(input.device->IsOpen());
    EXPECT_FALSE(input.device->Inject({0x90, 0x3F, 0x64}));
    EXPECT_EQ(input.port->Start(), Result::Closed);
    input.port.reset();
    ASSERT_TRUE(input.handler->WaitForReports(1));
    // One report: the two notes still pending when Close ran were dropped.
    EXPECT_EQ(input.handler->ReportCount(), 1u);
}

TEST(VirtualInputConcurrency, AHandlerMayDestroyItsOwnPort)
{
    VirtualBackEnd backEnd;
    OpenedInput input = OpenStarted(backEnd, "Self destroying");
    // Guards owned, which the hook resets and the test body destroys at scope end.
    std::mutex portMutex;
    std::unique_ptr<InputPort> owned = std::move(input.port);
    input.handler->SetRequeue(false); // the port to re-queue on is gone
    Gate destroyed;
    input.handler->SetHook(
        [&](const InputReport&)
        {
            std::lock_guard lock(portMutex);
            if (owned)
            {
                owned.reset();
                destroyed.Open();
            }
        });
    // 700 bytes span several buffers, so more reports would follow; destroying the port in the
    // first call must stop them, leaving one report.
    ASSERT_TRUE(input.device->Inject(MakeSysEx(700)));
    ASSERT_TRUE(destroyed.Wait());
    EXPECT_FALSE(input.device->IsOpen());
    ASSERT_TRUE(input.handler->WaitForReports(1));
    EXPECT_EQ(input.handler->ReportCount(), 1u);
}

TEST(VirtualInputConcurrency, ResetAskedByTheHandlerHappensRightAfterItsCall)
{
    VirtualBackEnd backEnd;
    OpenedInput input = OpenStarted(backEnd, "Reset inside");
    // Without re-queueing, buffers handed back by Reset stay out of the queue, so the queued count
    // ends at zero.
    input.handler->SetRequeue(false);
    std::atomic<bool> resetAnswer{false};
    input.handler->SetHook(
        [&](const InputReport& report)
        {
            // Only the note triggers Reset, so the buffer reports Reset produces do not call it
            // again.
            if (report.kind == Kind::ShortMessage)
            {
                resetAnswer = input.port->Reset() == Result::Ok;
            }
        });
    ASSERT_TRUE(input.device->Inject({0x90, 0x3C, 0x64}));
    // Four reports: the note, then the three buffers handed back.
    ASSERT_TRUE(input.handler->WaitForReports(4));
    EXPECT_TRUE(resetAnswer);
    const auto reports = input.handler->Reports();
    for (size_t index = 1; index < 4; ++index)
    {
        EXPECT_EQ(reports[index].kind, Kind::SysExData);
        // Buffers come back in queue order and empty, since no system-exclusive bytes were sent.
        EXPECT_EQ(reports[index].buffer, &input.handler->Buffers()[index - 1]);
        EXPECT_TRUE(reports[index].bytes.empty());
    }
    EXPECT_FALSE(input.device->IsStarted());
    EXPECT_EQ(input.device->QueuedBufferCount(), 0u);
}

TEST(VirtualInputConcurrency, NothingArrivesBetweenStopAndTheNextStart)
{
    VirtualBackEnd backEnd;
    OpenedInput input = OpenStarted(backEnd, "Stopped");
    std::atomic<bool> stopped{false};
    std::atomic<int> callsWhileStopped{0};
    input.handler->SetHook(
        [&](const InputReport&)
        {
            if (stopped)
            {
                ++callsWhileStopped;
            }
        });
    std::atomic<bool> stopFlooding{false};
    std::thread flood(
        [&]
        {
            const Traffic traffic = MakeTraffic(11, 50);
            while (!stopFlooding)
            {
                InjectInPieces(*input.device, traffic.wire, 5);
            }
        });
    ASSERT_TRUE(input.handler->WaitForReports(20));
    ASSERT_EQ(input.port->Stop(), Result::Ok);
    // Set only after Stop returns, so any call seeing it counts as delivery while stopped.
    stopped = true;
    const size_t reportsAtStop = input.handler->ReportCount();
    // Let the flood run on against the stopped port for a bounded number of rounds.
    for (int round = 0; round < 50; ++round)
    {
        // Injections into the stopped port are refused; the result is not checked.
        input.device->Inject({0x90, 0x3C, 0x64});
    }
    EXPECT_EQ(callsWhileStopped, 0);
    EXPECT_EQ(input.handler->ReportCount(), reportsAtStop);
    stopped = false;
    ASSERT_EQ(input.port->Start(), Result::Ok);
    // Five more reports show delivery resumes after Start.
    ASSERT_TRUE(input.handler->WaitForReports(reportsAtStop + 5));
    stopFlooding = true;
    flood.join();
}

TEST(VirtualInputConcurrency, PortsOpenAndCloseWhileTheDeviceKeepsSending)
{
    VirtualBackEnd backEnd;
    const auto device = backEnd.AddInputDevice("Busy");
    std::atomic<bool> stopSending{false};
    std::thread sender(
        [&]
        {
            const Traffic traffic = MakeTraffic(21, 30);
            while (!stopSending)
            {
                InjectInPieces(*device, traffic.wire, 9);
            }
        });
    // Rounds cycle through Reset, Stop or neither before destroying the port, each while the
    // sender floods the device.
    for (int round = 0; round < 100; ++round)
    {
        // Declared before the port, so the port would be destroyed first at scope end as well.
        RecordingInputHandler handler;
        std::unique_ptr<InputPort> port;
        ASSERT_EQ(backEnd.OpenInputPort(device->Port(), handler, port), Result::Ok);
        handler.Prime(*port);
        ASSERT_EQ(port->Start(), Result::Ok);
        if (round % 3 == 0)
        {
            port->Reset();
        }
        else if (round % 3 == 1)
        {
            port->Stop();
        }
        port.reset(); // the handler goes right after: no call may reach it
    }
    stopSending = true;
    sender.join();
    // Once every port is gone, the device is no longer open.
    EXPECT_FALSE(device->IsOpen());
}

TEST(VirtualInputConcurrency, AStalledHandlerDoesNotMakeTheQueueGrowWithoutBound)
{
    VirtualBackEnd backEnd;
    OpenedInput input = OpenStarted(backEnd, "Stalled");
    Gate inCall;
    Gate release;
    input.handler->SetHook(
        [&](const InputReport&)
        {
            inCall.Open();
            release.Wait();
        });
    // Blocks the delivery thread in the hook so later injections can only pile up.
    ASSERT_TRUE(input.device->Inject({0xF8}));
    ASSERT_TRUE(inCall.Wait());
    const Bytes message = MakeSysEx(64 * 1024);
    // Enough 64 KiB messages to pass kMaxQueuedBytes by 16 whole messages.
    const size_t rounds = InputDelivery::kMaxQueuedBytes / message.size() + 16;
    for (size_t round = 0; round < rounds; ++round)
    {
        input.device->Inject(message);
    }
    // At least 15 of the 16 surplus messages must be dropped, leaving one message of slack.
    EXPECT_GE(input.device->DroppedByteCount(), 15 * message.size());
    // Release comes first because Close waits for a running call; closing first would never
    // return.
    release.Open();
    input.port->Close();
}

TEST(VirtualOutputConcurrency, LongSendsFromSeveralThreadsAreEachTakenAndConfirmedOnce)
{
    VirtualBackEnd backEnd;
    const auto device = backEnd.AddOutputDevice("Shared");
    RecordingOutputHandler handler;
    std::unique_ptr<OutputPort> port;
    ASSERT_EQ(backEnd.OpenOutputPort(device->Port(), handler, port), Result::Ok);
    constexpr uint64_t kThreads = 4;
    constexpr uint64_t kSends = 100;
    std::vector<std::thread> senders;
    for (uint64_t thread = 0; thread < kThreads; ++thread)
    {
        senders.emplace_back(
            [&, thread]
            {
                for (uint64_t send = 0; send < kSends; ++send)
                {
                    // Tags are unique across threads: thread 2, send 5 gives 2 * 100 + 5 = 205.
                    const uint64_t tag = thread * kSends + send;
                    EXPECT_EQ(port->SendLong(MakeSysEx(20 + tag % 300, static_cast<uint8_t>(tag)), tag),
                              Result::Ok);
                    // Short sends interleave with long ones on the same port.
                    EXPECT_EQ(port->SendShort(0xF8), Result::Ok);
                }
            });
    }
    for (std::thread& sender : senders)
    {
        sender.join();
    }
    ASSERT_TRUE(handler.WaitForCompletions(kThreads * kSends));
    const auto completions = handler.Completions();
    // 400 distinct tags among the completions means no send went unconfirmed.
    EXPECT_EQ(std::set<uint64_t>(completions.begin(), completions.end()).size(), kThreads * kSends);
    size_t longMessages = 0;
    for (const auto& message : device->Received())
    {
        if (message.isLong)
        {
            ++longMessages;
            // The expected bytes are rebuilt from the tag, so each long message must match the
            // request that carried it.
            EXPECT_EQ(message.bytes,
                      MakeSysEx(20 + message.requestTag % 300, static_cast<uint8_t>(message.requestTag)));
        }
    }
    EXPECT_EQ(longMessages, kThreads * kSends);
}

TEST(VirtualOutputConcurrency, NoConfirmationAfterCloseReturns)
{
    VirtualBackEnd backEnd;
    const auto device = backEnd.AddOutputDevice("Held");
    VirtualOutputFaults faults;
    // Confirmations are held until ReleaseHeldCompletions, letting the release race Close.
    faults.completion = SendCompletion::Held;
    device->SetFaults(faults);
    for (int round = 0; round < 20; ++round)
    {
        RecordingOutputHandler handler;
        std::unique_ptr<OutputPort> port;
        ASSERT_EQ(backEnd.OpenOutputPort(device->Port(), handler, port), Result::Ok);
        std::atomic<bool> closed{false};
        std::atomic<int> callsAfterClose{0};
        handler.SetHook(
            [&]
            {
                if (closed)
                {
                    ++callsAfterClose;
                }
            });
        for (uint64_t tag = 0; tag < 50; ++tag)
        {
            ASSERT_EQ(port->SendLong(MakeSysEx(9), tag), Result::Ok);
        }
        std::thread releaser([&] { device->ReleaseHeldCompletions(); });
        port->Close();
        // Set only after Close returns, so any hook call seeing it is a confirmation after Close
        // returned.
        closed = true;
        releaser.join();
        EXPECT_EQ(callsAfterClose, 0);
    }
}

} // namespace

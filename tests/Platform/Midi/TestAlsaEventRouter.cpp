/*
 * Checks AlsaEventRouter, which takes sequencer events and passes them to the input or output
 * delivery registered for a local port and the device address that port is connected to. The
 * AlsaRouting fixture registers an input delivery on local port 1 and an output delivery on local
 * port 2, both tied to device 24:0. Through DeliveryPort it primes the recording handler and
 * starts input before any test dispatches events. Each test hand-builds events, calls Dispatch,
 * and waits on the handler for reports. Together they check routing and filtering,
 * system-exclusive rechunking, Interrupt after lost events, announcements that disconnect both
 * deliveries, and removal of registrations.
 */
#include "Platform/Midi/AlsaEventRouter.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace Platform::Midi;
using namespace MidiTest;
using Kind = InputReport::Kind;

namespace
{

// Local port passed to the router's constructor at the fixture. Events addressed to it from the
// system announce address are read as announcements.
constexpr int kAnnouncePort = 0;
constexpr int kLocalInput = 1;
constexpr int kLocalOutput = 2;
// Client 24, port 0: the one device address both deliveries are registered for. The next two
// constants differ from it in the port only, or in the client.
constexpr snd_seq_addr_t kDevice{24, 0};
constexpr snd_seq_addr_t kSecondPortOfDevice{24, 1};
constexpr snd_seq_addr_t kStranger{130, 0};

// An input delivery seen through the port interface, so the recording handler can queue buffers.
class DeliveryPort : public InputPort
{
public:
    // Shares the delivery with the router, so the handler's calls on this port and the router's
    // dispatches reach the same object.
    explicit DeliveryPort(std::shared_ptr<InputDelivery> delivery) : mDelivery(std::move(delivery)) {}
    ~DeliveryPort() override { Close(); }
    Result Start() override { return mDelivery->Start(); }
    Result Stop() override { return mDelivery->Stop(); }
    Result Reset() override { return mDelivery->Reset(); }
    Result AddBuffer(SysExBuffer& buffer) override { return mDelivery->AddBuffer(buffer); }
    void Close() override { mDelivery->Close(); }

private:
    std::shared_ptr<InputDelivery> mDelivery;
};

// The destination client is fixed at 128. Only the local port varies between tests.
snd_seq_event_t FromDevice(snd_seq_addr_t source, int localPort)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    event.source = source;
    event.dest.client = 128;
    event.dest.port = static_cast<unsigned char>(localPort);
    return event;
}

snd_seq_event_t NoteOn(snd_seq_addr_t source, int localPort)
{
    snd_seq_event_t event = FromDevice(source, localPort);
    // Channel 0, note 0x3C, velocity 0x64. Packed with the first byte lowest, this is 0x643C90, as
    // checked below.
    snd_seq_ev_set_noteon(&event, 0, 0x3C, 0x64);
    return event;
}

// data is taken by non-const reference because the event points at it rather than copying it. The
// caller must keep it alive until Dispatch has run.
snd_seq_event_t SysEx(snd_seq_addr_t source, Bytes& data)
{
    snd_seq_event_t event = FromDevice(source, kLocalInput);
    snd_seq_ev_set_sysex(&event, static_cast<unsigned int>(data.size()), data.data());
    return event;
}

snd_seq_event_t Announcement(snd_seq_event_type_t type, snd_seq_addr_t gone)
{
    snd_seq_event_t event = FromDevice({SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE}, kAnnouncePort);
    event.type = type;
    // The address that started or went away. The router compares it with the registered device
    // address.
    event.data.addr = gone;
    return event;
}

class AlsaRouting : public testing::Test
{
protected:
    void SetUp() override
    {
        // The second argument is a function returning uint64_t. Here it always returns zero, which
        // keeps the recorded reports deterministic.
        mInputDelivery = InputDelivery::Create(mInputHandler, [] { return uint64_t{0}; });
        mInputPort = std::make_unique<DeliveryPort>(mInputDelivery);
        // Buffers are handed over before Start, so system-exclusive input has somewhere to go from
        // the first event on.
        mInputHandler.Prime(*mInputPort);
        ASSERT_EQ(mInputPort->Start(), Result::Ok);
        mOutputDelivery = OutputDelivery::Create(mOutputHandler);
        mRouter.AddInput(kLocalInput, mInputDelivery, kDevice);
        mRouter.AddOutput(kLocalOutput, mOutputDelivery, kDevice);
    }
    void TearDown() override
    {
        // Closes both deliveries so nothing is still delivering into the handlers when the
        // fixture's members are destroyed.
        mInputPort->Close();
        mOutputDelivery->Close();
    }

    RecordingInputHandler mInputHandler;
    RecordingOutputHandler mOutputHandler;
    std::shared_ptr<InputDelivery> mInputDelivery;
    std::unique_ptr<DeliveryPort> mInputPort;
    std::shared_ptr<OutputDelivery> mOutputDelivery;
    AlsaEventRouter mRouter{kAnnouncePort};
};

TEST_F(AlsaRouting, ShortMessagesFromTheDeviceReachItsPort)
{
    mRouter.Dispatch(NoteOn(kDevice, kLocalInput));
    ASSERT_TRUE(mInputHandler.WaitForReports(1));
    EXPECT_EQ(mInputHandler.ShortMessages(), (std::vector<uint32_t>{0x643C90}));
}

TEST_F(AlsaRouting, EventsFromOthersOrForOtherPortsAreIgnored)
{
    mRouter.Dispatch(NoteOn(kStranger, kLocalInput));           // someone else connected to our port
    mRouter.Dispatch(NoteOn(kSecondPortOfDevice, kLocalInput)); // another port of the same device
    mRouter.Dispatch(NoteOn(kDevice, 7));                       // a port of ours that is not open
    snd_seq_event_t subscribed = FromDevice(kDevice, kLocalInput);
    subscribed.type = SND_SEQ_EVENT_PORT_SUBSCRIBED; // carries no MIDI
    mRouter.Dispatch(subscribed);
    // Since this note-on is the only report expected, a count of exactly one after waiting shows
    // that every earlier event was dropped.
    mRouter.Dispatch(NoteOn(kDevice, kLocalInput)); // the marker that everything before is done
    ASSERT_TRUE(mInputHandler.WaitForReports(1));
    EXPECT_EQ(mInputHandler.ReportCount(), 1u);
}

TEST_F(AlsaRouting, SystemExclusiveIsRechunkedIntoFullBuffersWhateverTheEventSizes)
{
    // A sender that splits a 600-byte message into events of 200 bytes: left as they are, the
    // first 200-byte piece would pass for a whole message under the completion rule.
    const Bytes message = MakeSysEx(600);
    // Three events of 200 bytes each, offsets 0, 200 and 400.
    for (size_t offset = 0; offset < message.size(); offset += 200)
    {
        Bytes piece(message.begin() + offset, message.begin() + offset + 200);
        mRouter.Dispatch(SysEx(kDevice, piece));
    }
    ASSERT_TRUE(mInputHandler.WaitForSysExMessages(1));
    EXPECT_EQ(mInputHandler.SysExMessages(), std::vector<Bytes>{message});
    std::vector<size_t> sizes;
    for (const InputReport& report : mInputHandler.Reports())
    {
        sizes.push_back(report.bytes.size());
    }
    // 600 bytes are regrouped into two full 256-byte buffers and 88 bytes, not the 200/200/200
    // they arrived in.
    EXPECT_EQ(sizes, (std::vector<size_t>{256, 256, 88}));
}

TEST_F(AlsaRouting, LostEventsEndTheMessageInProgress)
{
    Bytes start = {0xF0, 0x01, 0x02};
    mRouter.Dispatch(SysEx(kDevice, start));
    // After Interrupt, the three bytes received so far are reported as their own message. The tail
    // that follows has no F0 and is dropped, while the next message arrives whole.
    mRouter.Interrupt();
    Bytes tail = {0x03, 0xF7}; // the rest of the damaged message, after the loss
    mRouter.Dispatch(SysEx(kDevice, tail));
    Bytes next = MakeSysEx(9);
    mRouter.Dispatch(SysEx(kDevice, next));
    ASSERT_TRUE(mInputHandler.WaitForReports(2));
    const auto reports = mInputHandler.Reports();
    EXPECT_EQ(reports[0].bytes, (Bytes{0xF0, 0x01, 0x02}));
    EXPECT_EQ(reports[1].bytes, next);
}

struct AnnouncementCase
{
    snd_seq_event_type_t type;
    snd_seq_addr_t gone;
    // Whether the announcement should disconnect the input and output registered for kDevice.
    bool affectsDevice;
};

void PrintTo(const AnnouncementCase& c, std::ostream* os)
{
    *os << "event " << static_cast<int>(c.type) << " for " << int(c.gone.client) << ":" << int(c.gone.port)
        << (c.affectsDevice ? " (the device)" : "");
}

class AlsaAnnouncements : public AlsaRouting, public testing::WithParamInterface<AnnouncementCase>
{
};

TEST_P(AlsaAnnouncements, APortOrClientThatGoesAwayDisconnectsItsPorts)
{
    const auto& [type, gone, affectsDevice] = GetParam();
    mRouter.Dispatch(Announcement(type, gone));
    // In the disconnect cases the note-on does not arrive: the first report is Disconnected, and
    // Start afterwards answers Disconnected.
    mRouter.Dispatch(NoteOn(kDevice, kLocalInput));
    if (affectsDevice)
    {
        ASSERT_TRUE(mInputHandler.WaitForReports(1));
        EXPECT_EQ(mInputHandler.Reports()[0].kind, Kind::Disconnected);
        ASSERT_TRUE(mOutputHandler.WaitForDisconnected());
        EXPECT_EQ(mInputPort->Start(), Result::Disconnected);
    }
    else
    {
        ASSERT_TRUE(mInputHandler.WaitForReports(1));
        EXPECT_EQ(mInputHandler.Reports()[0].kind, Kind::ShortMessage);
        EXPECT_FALSE(mOutputDelivery->IsDisconnected());
    }
}

// A client exit matches the device even with port 0xFF, so it covers every port of the client. A
// port exit of another port, events about a stranger, and a port start all leave the connection
// alone.
INSTANTIATE_TEST_SUITE_P(
    Announce, AlsaAnnouncements,
    testing::Values(AnnouncementCase{SND_SEQ_EVENT_PORT_EXIT, kDevice, true},
                    AnnouncementCase{SND_SEQ_EVENT_CLIENT_EXIT, {kDevice.client, 0xFF}, true},
                    AnnouncementCase{SND_SEQ_EVENT_PORT_EXIT, kSecondPortOfDevice, false},
                    AnnouncementCase{SND_SEQ_EVENT_PORT_EXIT, kStranger, false},
                    AnnouncementCase{SND_SEQ_EVENT_CLIENT_EXIT, kStranger, false},
                    AnnouncementCase{SND_SEQ_EVENT_PORT_START, kDevice, false}));

TEST_F(AlsaRouting, RemovedPortsHearNothingMore)
{
    mRouter.RemoveInput(kLocalInput);
    mRouter.RemoveOutput(kLocalOutput);
    mRouter.Dispatch(NoteOn(kDevice, kLocalInput));
    // The output has already been removed, so this client exit must not disconnect it, as the last
    // line checks.
    mRouter.Dispatch(Announcement(SND_SEQ_EVENT_CLIENT_EXIT, kDevice));
    // Connected again under another local port, the input hears only what comes from now on.
    mRouter.AddInput(3, mInputDelivery, kDevice);
    // Only this note-on, sent to the new local port 3, is reported; the one sent before removal is
    // not.
    mRouter.Dispatch(NoteOn(kDevice, 3));
    ASSERT_TRUE(mInputHandler.WaitForReports(1));
    EXPECT_EQ(mInputHandler.ReportCount(), 1u);
    EXPECT_EQ(mInputHandler.Reports()[0].kind, Kind::ShortMessage);
    EXPECT_FALSE(mOutputDelivery->IsDisconnected());
}

TEST(AlsaRouter, WithoutAnAnnouncePortNothingIsTakenForAnAnnouncement)
{
    // Built without an announce port, so the system-sourced event on local port 0 below is not
    // read as a port exit.
    AlsaEventRouter router; // no announce port
    RecordingOutputHandler handler;
    const auto delivery = OutputDelivery::Create(handler);
    router.AddOutput(kLocalOutput, delivery, kDevice);
    router.Dispatch(Announcement(SND_SEQ_EVENT_PORT_EXIT, kDevice));
    EXPECT_FALSE(delivery->IsDisconnected());
    // Closed by hand because there is no fixture TearDown here.
    delivery->Close();
}

} // namespace

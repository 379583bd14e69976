/*
 * Checks that the ALSA event encoder turns MIDI bytes into sequencer events and that the decoder
 * turns those events back into the same bytes. Encode records every event offered to its callback,
 * copying any variable-length system-exclusive data so the record no longer needs the encoder's
 * own storage. DecodeAll points each copied event back at its own bytes, decodes the events in
 * order and joins the results. The parameterised round trip checks both the bytes and how many
 * events each message becomes. Further tests cover 256-byte splitting, input that makes no
 * message, a refused event, events with no MIDI, and running status.
 */
#include "Platform/Midi/AlsaEventCodec.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace Platform::Midi;
using namespace MidiTest;

namespace
{

// What one encoded event looks like once it is out of the encoder's hands.
struct EncodedEvent
{
    // Copied by value, so for variable-length events the ext pointer still refers to the encoder's
    // storage until DecodeAll replaces it.
    snd_seq_event_t event;
    // Stays empty unless the event is variable-length.
    Bytes data; // system-exclusive bytes
};

// When accepted is not null it receives Encode's return value. The callback here always returns
// true, so no event is ever refused.
std::vector<EncodedEvent> Encode(AlsaEventEncoder& encoder, const Bytes& bytes, bool* accepted = nullptr)
{
    std::vector<EncodedEvent> events;
    const bool ok = encoder.Encode(bytes,
                                   [&](snd_seq_event_t& event)
                                   {
                                       EncodedEvent copy{event, {}};
                                       // Variable-length events, such as system exclusive, carry
                                       // their bytes through data.ext.ptr and data.ext.len instead
                                       // of inside the event.
                                       if (snd_seq_ev_is_variable(&event))
                                       {
                                           const auto* data = static_cast<const uint8_t*>(event.data.ext.ptr);
                                           copy.data.assign(data, data + event.data.ext.len);
                                       }
                                       events.push_back(std::move(copy));
                                       return true;
                                   });
    if (accepted != nullptr)
    {
        *accepted = ok;
    }
    return events;
}

// Takes the events by non-const reference because each variable-length event's ext pointer is
// rewritten before decoding.
Bytes DecodeAll(AlsaEventDecoder& decoder, std::vector<EncodedEvent>& events)
{
    Bytes bytes;
    for (EncodedEvent& encoded : events)
    {
        if (snd_seq_ev_is_variable(&encoded.event))
        {
            // Points the event at the bytes this test owns, so the decoder reads data that is
            // still alive.
            encoded.event.data.ext.ptr = encoded.data.data();
            encoded.event.data.ext.len = static_cast<unsigned int>(encoded.data.size());
        }
        // Output from each event is appended in order, so a split system-exclusive message comes
        // back as one run of bytes.
        const Bytes decoded = decoder.Decode(encoded.event);
        bytes.insert(bytes.end(), decoded.begin(), decoded.end());
    }
    return bytes;
}

struct RoundTripCase
{
    const char* what;
    Bytes bytes;
    // The number of events the encoder is expected to produce for these bytes.
    size_t events;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.what;
}

class AlsaEventRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(AlsaEventRoundTrip, BytesSurviveEncodingAndDecoding)
{
    AlsaEventEncoder encoder;
    AlsaEventDecoder decoder;
    ASSERT_TRUE(encoder.IsValid());
    ASSERT_TRUE(decoder.IsValid());
    // The third binding is the expected event count, named eventCount so it is not confused with
    // the vector of encoded events.
    const auto& [what, bytes, eventCount] = GetParam();
    auto events = Encode(encoder, bytes);
    EXPECT_EQ(events.size(), eventCount) << what;
    EXPECT_EQ(DecodeAll(decoder, events), bytes) << what;
}

// Judging by the 600-byte test, MakeSysEx(n) gives n bytes that begin with F0 and end with F7.
// With an event size of k, a message of 2k+1 bytes fills two events and leaves one byte for a
// third, and a message of exactly k bytes fits in one event.
INSTANTIATE_TEST_SUITE_P(
    Messages, AlsaEventRoundTrip,
    testing::Values(
        RoundTripCase{"note on", {0x90, 0x3C, 0x64}, 1}, RoundTripCase{"note off", {0x81, 0x3C, 0x00}, 1},
        RoundTripCase{"control change", {0xB0, 0x07, 0x7F}, 1},
        RoundTripCase{"program change", {0xC5, 0x07}, 1}, RoundTripCase{"channel pressure", {0xD2, 0x40}, 1},
        RoundTripCase{"pitch bend", {0xE0, 0x00, 0x40}, 1},
        RoundTripCase{"song position", {0xF2, 0x10, 0x20}, 1}, RoundTripCase{"song select", {0xF3, 0x05}, 1},
        RoundTripCase{"clock", {0xF8}, 1},
        RoundTripCase{"two messages", {0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}, 2},
        RoundTripCase{"program request", {0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x03, 0xF7}, 1},
        RoundTripCase{"program dump", MakeSysEx(107), 1},
        RoundTripCase{"one event's worth", MakeSysEx(kAlsaSysExEventSize), 1},
        RoundTripCase{"split in three", MakeSysEx(2 * kAlsaSysExEventSize + 1), 3},
        // Sent as given even without an end: the device decides what to do with it.
        RoundTripCase{"no end byte", {0xF0, 0x01, 0x02}, 1}));

// 600 bytes become 256 + 256 + 88. Only the first piece starts with F0, and only the last ends
// with F7.
TEST(AlsaEventCodec, SystemExclusiveEventsCarryAtMostTheirShareInOrder)
{
    AlsaEventEncoder encoder;
    const Bytes message = MakeSysEx(600);
    const auto events = Encode(encoder, message);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].data.size(), 256u);
    EXPECT_EQ(events[1].data.size(), 256u);
    EXPECT_EQ(events[2].data.size(), 88u);
    for (const EncodedEvent& event : events)
    {
        EXPECT_EQ(event.event.type, SND_SEQ_EVENT_SYSEX);
    }
    EXPECT_EQ(events[0].data.front(), 0xF0);
    EXPECT_EQ(events[2].data.back(), 0xF7);
}

TEST(AlsaEventCodec, BytesThatMakeNoMessageAreNotSent)
{
    AlsaEventEncoder encoder;
    bool accepted = false;
    // Two data bytes with no status produce no event, yet Encode still reports success.
    EXPECT_TRUE(Encode(encoder, {0x3C, 0x64}, &accepted).empty());
    EXPECT_TRUE(accepted);
    // An unfinished message is not sent, and does not leak into the next call.
    EXPECT_TRUE(Encode(encoder, {0x90, 0x3C}).empty());
    // The 0x64 would have completed the note-on from the previous call. Because no event comes
    // out, the earlier partial message was not carried over.
    const auto events = Encode(encoder, {0x64});
    EXPECT_TRUE(events.empty());
}

TEST(AlsaEventCodec, ARefusedEventStopsTheMessage)
{
    AlsaEventEncoder encoder;
    int offered = 0;
    const bool accepted = encoder.Encode(MakeSysEx(600),
                                         [&](snd_seq_event_t&)
                                         {
                                             // Refuses the very first event. The count of one
                                             // shows the encoder did not offer the remaining two
                                             // of the three events.
                                             ++offered;
                                             return false;
                                         });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(offered, 1);
}

TEST(AlsaEventCodec, EventsWithoutMidiDecodeToNothing)
{
    AlsaEventDecoder decoder;
    snd_seq_event_t event;
    // snd_seq_ev_clear zeroes the event, so the system-exclusive event below has a null data
    // pointer and a length of zero.
    snd_seq_ev_clear(&event);
    event.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;
    EXPECT_TRUE(decoder.Decode(event).empty());
    // A system-exclusive event whose data did not come along.
    snd_seq_ev_clear(&event);
    event.type = SND_SEQ_EVENT_SYSEX;
    EXPECT_TRUE(decoder.Decode(event).empty());
}

TEST(AlsaEventCodec, DecodingNeverUsesRunningStatus)
{
    AlsaEventEncoder encoder;
    AlsaEventDecoder decoder;
    // 0x3E 0x40 reuses the 0x90 status. The encoder still makes two events, and decoding writes
    // the status out again for the second one.
    auto events = Encode(encoder, {0x90, 0x3C, 0x64, 0x3E, 0x40}); // running status on the way in
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(DecodeAll(decoder, events), (Bytes{0x90, 0x3C, 0x64, 0x90, 0x3E, 0x40}));
}

} // namespace

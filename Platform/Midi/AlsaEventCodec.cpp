/*
 * Converts in two directions. The encoder sends system-exclusive bytes as raw pieces and feeds
 * other bytes through ALSA's MIDI parser. The decoder copies system-exclusive data out and renders
 * other events through ALSA's decoder. Each direction owns one snd_midi_event_t. While that is
 * null (creation failed), only the paths that need it give up.
 */
#include "Platform/Midi/AlsaEventCodec.h"

#include <algorithm>

namespace Platform::Midi
{

namespace
{

// Room for what one event can decode to (a 14-bit controller becomes two messages, an
// (N)RPN four).
constexpr size_t kDecodedEventSize = 32;

} // namespace

AlsaEventEncoder::AlsaEventEncoder()
{
    if (snd_midi_event_new(kAlsaSysExEventSize, &mEncoder) < 0)
    {
        mEncoder = nullptr;
    }
}

AlsaEventEncoder::~AlsaEventEncoder()
{
    if (mEncoder != nullptr)
    {
        snd_midi_event_free(mEncoder);
    }
}

bool AlsaEventEncoder::Encode(std::span<const uint8_t> bytes, const Emit& emit)
{
    if (bytes.empty())
    {
        return true;
    }
    if (bytes.front() == 0xF0 || bytes.front() == 0xF7)
    {
        // Sent as given: the sequencer's own parser would hold back a message without F7.
        for (size_t offset = 0; offset < bytes.size(); offset += kAlsaSysExEventSize)
        {
            // For example, 600 bytes go out as pieces of 256, 256 and 88.
            const size_t size = std::min(kAlsaSysExEventSize, bytes.size() - offset);
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            // The event points straight into the caller's bytes and nothing is copied. The cast is
            // needed only because the event's data pointer is not const.
            snd_seq_ev_set_sysex(&event, static_cast<unsigned int>(size),
                                 const_cast<uint8_t*>(bytes.data() + offset));
            if (!emit(event))
            {
                return false;
            }
        }
        return true;
    }
    if (mEncoder == nullptr)
    {
        return false;
    }
    // Clears parser state left over from an earlier call, so a partial message or running status
    // from it cannot merge into this one.
    snd_midi_event_reset_encode(mEncoder);
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    for (const uint8_t byte : bytes)
    {
        const int complete = snd_midi_event_encode_byte(mEncoder, byte, &event);
        if (complete < 0)
        {
            return false;
        }
        if (complete > 0)
        {
            if (!emit(event))
            {
                return false;
            }
            // Starts the next message from a blank event.
            snd_seq_ev_clear(&event);
        }
    }
    return true;
}

AlsaEventDecoder::AlsaEventDecoder()
{
    if (snd_midi_event_new(kDecodedEventSize, &mDecoder) < 0)
    {
        mDecoder = nullptr;
        return;
    }
    // Turns off running status in the decoder's output, so every decoded message carries its own
    // status byte.
    snd_midi_event_no_status(mDecoder, 1);
}

AlsaEventDecoder::~AlsaEventDecoder()
{
    if (mDecoder != nullptr)
    {
        snd_midi_event_free(mDecoder);
    }
}

std::vector<uint8_t> AlsaEventDecoder::Decode(const snd_seq_event_t& event)
{
    if (event.type == SND_SEQ_EVENT_SYSEX)
    {
        // A system-exclusive event without variable-length data yields no bytes.
        if (snd_seq_ev_is_variable(&event) == 0 || event.data.ext.ptr == nullptr)
        {
            return {};
        }
        const auto* data = static_cast<const uint8_t*>(event.data.ext.ptr);
        return {data, data + event.data.ext.len};
    }
    if (mDecoder == nullptr)
    {
        return {};
    }
    unsigned char buffer[kDecodedEventSize];
    // Resets the decoder so the status of the previous event has no effect on this one.
    snd_midi_event_reset_decode(mDecoder);
    const long size = snd_midi_event_decode(mDecoder, buffer, sizeof buffer, &event);
    // Zero or negative means a decoding error or an event type that carries no MIDI.
    if (size <= 0)
    {
        return {};
    }
    return {buffer, buffer + size};
}

} // namespace Platform::Midi

// Conversion between MIDI bytes and ALSA sequencer events, kept apart from the sequencer itself so
// that it works (and can be checked) without one.
#pragma once

#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Platform::Midi
{

// System-exclusive data is sent in events of at most this many bytes, so that no single event
// needs more than a small piece of the sequencer's memory pool.
inline constexpr size_t kAlsaSysExEventSize = 256;

class AlsaEventEncoder
{
public:
    // Called for each event made; false stops the encoding. The event's data may point into the
    // encoder or into the bytes being encoded, so it must be used before the call returns.
    using Emit = std::function<bool(snd_seq_event_t& event)>;

    AlsaEventEncoder();
    ~AlsaEventEncoder();
    AlsaEventEncoder(const AlsaEventEncoder&) = delete;
    AlsaEventEncoder& operator=(const AlsaEventEncoder&) = delete;

    // False when the encoder could not be created (out of memory).
    bool IsValid() const { return mEncoder != nullptr; }

    // A message starting with F0 (or a continuation starting with F7) goes out as system-exclusive
    // events holding the bytes unchanged, whether or not it ends in F7. Anything else is parsed as
    // MIDI; bytes that make no complete message are not sent. False when `emit` refused an event.
    bool Encode(std::span<const uint8_t> bytes, const Emit& emit);

private:
    snd_midi_event_t* mEncoder = nullptr;
};

class AlsaEventDecoder
{
public:
    AlsaEventDecoder();
    ~AlsaEventDecoder();
    AlsaEventDecoder(const AlsaEventDecoder&) = delete;
    AlsaEventDecoder& operator=(const AlsaEventDecoder&) = delete;

    bool IsValid() const { return mDecoder != nullptr; }

    // The wire bytes of one event: system-exclusive data as it is, other MIDI events with their
    // status byte (never running status). Empty for events that carry no MIDI.
    std::vector<uint8_t> Decode(const snd_seq_event_t& event);

private:
    snd_midi_event_t* mDecoder = nullptr;
};

} // namespace Platform::Midi

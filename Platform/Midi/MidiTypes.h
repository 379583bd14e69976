// Value types shared by every MIDI back end: result codes, port descriptions and the caller-owned
// buffers that system-exclusive input is recorded into.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Midi
{

// Every operation that can be refused answers one of these instead of throwing.
enum class Result
{
    Ok = 0,
    NoSuchPort,      // the port is not (or no longer) listed by the back end
    Busy,            // the port is already open and cannot be shared
    Refused,         // the device or the sequencer refused the request
    InvalidArgument, // malformed message, empty or oversized data, buffer already queued
    Closed,          // the port has been closed
    Disconnected,    // the device went away while the port was open
};

std::string_view ToString(Result result);

// One port as a back end lists it. The identity stays valid only while the device stays plugged
// in; opening a stale identity answers NoSuchPort.
struct PortInfo
{
    std::string name;
    uint64_t identity = 0;

    bool operator==(const PortInfo&) const = default;
};

// System-exclusive input is recorded into buffers of exactly this size. The layer above relies on
// a chunk shorter than this (or ending in F7) completing a message, so every back end fills a
// buffer completely before it starts the next one within the same message.
inline constexpr size_t kSysExBufferSize = 256;

// Longest message one long send accepts; bigger programs are split by the caller.
inline constexpr size_t kMaxLongMessageSize = 65536;

// A caller-owned input buffer. While it is queued on a port (from AddBuffer until the handler gets
// it back) the back end owns its contents; the caller must not touch or free it meanwhile.
struct SysExBuffer
{
    std::array<uint8_t, kSysExBufferSize> bytes{};
    size_t recorded = 0;     // bytes written by the back end, from the start of `bytes`
    uintptr_t userValue = 0; // never touched by the back end

    // The completion rule the capture layer applies to a returned buffer.
    bool CompletesMessage() const { return recorded < kSysExBufferSize || bytes[recorded - 1] == 0xF7; }
};

} // namespace Platform::Midi

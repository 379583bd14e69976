// A virtual MIDI system made current for one test: the controller's two devices and a keyboard listed
// before them, a hand-driven clock for time stamps, and helpers for the messages tests send.
#pragma once

#include "Panel/Engine/Support/MidiTransferDoubles.h"
#include "Platform/Midi/VirtualBackEnd.h"

#include <atomic>
#include <memory>

namespace MidiTransferTest
{

// F0, data bytes counting up from seed, F7.
inline Bytes MakeSysEx(size_t length, uint8_t seed = 0)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = uint8_t((seed + i) & 0x7F);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

inline Orb::Array<signed char> ToSigned(const Bytes& bytes)
{
    Orb::Array<signed char> message;
    for (uint8_t byte : bytes)
        message.Append(static_cast<signed char>(byte));
    return message;
}

class VirtualMidiSetup
{
public:
    VirtualMidiSetup()
    {
        mBackEnd->SetClock([this] { return mNow.load(); });
    }

    std::atomic<uint64_t> mNow{1000};
    const std::shared_ptr<Platform::Midi::VirtualBackEnd> mBackEnd =
        std::make_shared<Platform::Midi::VirtualBackEnd>();
    Platform::Midi::ScopedCurrentBackEnd mCurrent{mBackEnd};
};

} // namespace MidiTransferTest

// One captured MIDI message, the parameter of "NID_MIDI_DATA_CAPTURED": its bytes in wire order, the
// name of the port that received it and, for a short message, the driver's time stamp. Captured
// messages are made for every byte a device sends, so their memory comes from a process-wide pool
// and short messages keep their bytes inside the object.
#pragma once

#include "OrbFramework/Utilities/Storage/ArrayBufferM.h"
#include "OrbFramework/Utilities/Storage/ReuseAllocator.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstddef>
#include <cstdint>

namespace Orb
{

class LMidiCaptureNotificationData : public virtual LRefCountedObject
{
public:
    using Bytes = ArrayBufferM<signed char, 4, 1, 0, 1, 8>;

    // A message with no bytes and time stamp 0, received on the named port.
    static RCPtr<LMidiCaptureNotificationData> Create(const WString& portName);

    // Adds n bytes at the end; the new byte count, or a negative result when the bytes could not be
    // held (the message is then unchanged).
    int32_t AppendBytes(const void* data, uint32_t n);

    const Bytes& GetBytes() const { return mBytes; }
    uint32_t GetLength() const { return mBytes.GetCount(); }
    // The bytes as the unsigned values every MIDI test compares against; null when there are none.
    const uint8_t* GetData() const { return reinterpret_cast<const uint8_t*>(mBytes.GetData()); }

    const WString& GetPortName() const { return mPortName; }
    // Milliseconds since the port was started, for a short message; 0 for a system-exclusive one.
    uint32_t GetTimeStamp() const { return mTimeStamp; }
    void SetTimeStamp(uint32_t timeStamp) { mTimeStamp = timeStamp; }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;
    // Made on first use and kept for the life of the process: a message released by a late thread at
    // exit still finds it.
    static ReuseAllocator<LMidiCaptureNotificationData, 4>& GetAllocator();

protected:
    explicit LMidiCaptureNotificationData(const WString& portName);
    ~LMidiCaptureNotificationData() override;

private:
    Bytes mBytes;
    WString mPortName;
    uint32_t mTimeStamp = 0;
};

} // namespace Orb

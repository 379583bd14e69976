// Access to the MIDI ports: open input (capture) and output (render) ports by a piece of their device
// name and send messages. The object is also the distributor of "NID_MIDI_DATA_CAPTURED": subscribe to
// it to receive every complete message an open capture port receives, with an
// LMidiCaptureNotificationData as parameter, on the MIDI thread pool's thread.
#pragma once

#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

inline constexpr const char16_t* kMidiDataCapturedName = u"NID_MIDI_DATA_CAPTURED";

class LMidiCommInterface : public LNotificationDistributor
{
public:
    // A port reference is an opaque handle: callers keep it while they want the port open and hand it
    // back to Send. The port closes when its last reference is released.
    using PortReference = ConstRCPtr<LRefCountedObject>;

    // 0 with port set to an open, started capture port whose device name contains the name (case
    // ignored); E_FAIL with port cleared when no device matches or it cannot be opened or started.
    virtual int32_t OpenCapturePort(const WString& name, PortReference& port) = 0;
    // The same for a render port.
    virtual int32_t OpenRenderPort(const WString& name, PortReference& port) = 0;
    // Sends one message on a render port. A short message answers the byte count its status byte
    // implies, a long (system-exclusive) message the number of bytes sent once the device confirmed it;
    // E_FAIL when the device refuses it or does not confirm it in time; E_INVALIDARG for a reference
    // that is no render port or an empty message.
    virtual int32_t Send(const PortReference& port, const IArray<signed char>& message) = 0;

protected:
    ~LMidiCommInterface() override = default;
};

} // namespace Orb

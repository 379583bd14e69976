// One open MIDI input device. It keeps three system-exclusive buffers queued on the device, joins the
// chunks they come back with into messages and hands every complete message, short ones included, to
// its LMidiComm's thread pool. It is held in its LMidiComm's list as an internal reference, so it
// stays open exactly as long as somebody outside holds it.
#pragma once

#include "Panel/Engine/PresetEditorCommon/MidiSysExAssembler.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Midi/BackEnd.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Orb
{

class LMidiComm;

class LMidiCapturePort : public virtual LRefCountedObject, private Platform::Midi::InputHandler
{
public:
    static constexpr uint32_t BufferCount = 3;

    LMidiCapturePort(const WString& name, const RCPtr<LMidiComm>& owner);

    // Opens the device and queues the buffers on it (a buffer the device refuses stays out of
    // service). Called once, under the owner's lock.
    Platform::Midi::Result Open(Platform::Midi::BackEnd& backEnd, const Platform::Midi::PortInfo& device);
    Platform::Midi::Result Start();

    const WString& GetName() const { return mName; }

    // The owner's list bookkeeping, under the owner's lock: captured data is handled only while the
    // port is listed.
    void SetListed(bool listed) { mListed = listed; }

    // Leaves the owner's list when only the list's reference would remain.
    int32_t ReleaseInternalReferences() override;

protected:
    ~LMidiCapturePort() override;

private:
    struct BufferRecord
    {
        Platform::Midi::SysExBuffer data;
        // Handed to the device at least once; a buffer that never was is not taken back.
        bool prepared = false;
    };

    // Platform::Midi::InputHandler, on the device's delivery thread.
    void OnShortMessage(uint32_t packedMessage, uint32_t timeStamp) override;
    void OnSysExData(Platform::Midi::SysExBuffer& buffer) override;
    void OnSysExError(Platform::Midi::SysExBuffer& buffer) override;

    bool IsCapturing() const { return mListed && !mClosing.load(); }

    // Capture steps, under the owner's lock.
    void OnShortMessageCaptured(uint32_t packedMessage, uint32_t timeStamp);
    void OnLongData(const uint8_t* data, uint32_t count, bool complete);
    // Gives a returned buffer back to the device: 0, the device's refusal, 1 for a buffer that is not
    // one of the port's, 12 while the port is closing.
    int32_t RequeueBuffer(Platform::Midi::SysExBuffer& buffer);

    const WString mName;
    std::unique_ptr<Platform::Midi::InputPort> mInput;
    RCPtr<LMidiComm> mOwner;
    std::array<BufferRecord, BufferCount> mBuffers;
    std::atomic<bool> mClosing{false};
    bool mListed = false;
    MidiSysExAssembler mAssembler;
};

} // namespace Orb

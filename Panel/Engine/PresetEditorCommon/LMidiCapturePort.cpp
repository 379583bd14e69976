#include "Panel/Engine/PresetEditorCommon/LMidiCapturePort.h"

#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"
#include "Panel/Engine/PresetEditorCommon/MidiShortMessage.h"

#include <new>

namespace Orb
{

LMidiCapturePort::LMidiCapturePort(const WString& name, const RCPtr<LMidiComm>& owner)
    : mName(name), mOwner(owner), mAssembler(name)
{
}

LMidiCapturePort::~LMidiCapturePort()
{
    // Runs without the owner's lock (see LMidiComm::RemoveCapturePort): Stop and Reset wait for the
    // handler calls they cause, and those take that lock. They find the port closing and leave the
    // buffers alone.
    mClosing = true;
    if (mInput)
    {
        mInput->Stop();
        mInput->Reset();
        for (BufferRecord& record : mBuffers)
            record.prepared = false;
        mInput->Close();
        mInput.reset();
    }
    mAssembler.Clear();
    mOwner.Reset();
}

Platform::Midi::Result LMidiCapturePort::Open(Platform::Midi::BackEnd& backEnd,
                                              const Platform::Midi::PortInfo& device)
{
    const Platform::Midi::Result opened = backEnd.OpenInputPort(device, *this, mInput);
    if (opened != Platform::Midi::Result::Ok)
        return opened;
    for (BufferRecord& record : mBuffers)
    {
        record.data.userValue = reinterpret_cast<uintptr_t>(&record);
        record.data.recorded = 0;
        record.prepared = true;
        mInput->AddBuffer(record.data);
    }
    return Platform::Midi::Result::Ok;
}

Platform::Midi::Result LMidiCapturePort::Start()
{
    return mInput ? mInput->Start() : Platform::Midi::Result::Closed;
}

int32_t LMidiCapturePort::ReleaseInternalReferences()
{
    RCPtr<LMidiCapturePort> listReference;
    if (mOwner && mOwner->RemoveCapturePort(this, listReference) == S_OK)
    {
        mClosing = true;
        AddInternalReferences(-1);
        listReference.Reset();
    }
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

void LMidiCapturePort::OnShortMessageCaptured(uint32_t packedMessage, uint32_t timeStamp)
{
    const uint8_t bytes[4] = {uint8_t(packedMessage), uint8_t(packedMessage >> 8),
                              uint8_t(packedMessage >> 16), uint8_t(packedMessage >> 24)};
    RCPtr<LMidiCaptureNotificationData> message = LMidiCaptureNotificationData::Create(mName);
    message->SetTimeStamp(timeStamp);
    message->AppendBytes(bytes, GetCapturedShortMessageLength(bytes[0]));
    mOwner->QueueCapturedMessage(message);
}

void LMidiCapturePort::OnLongData(const uint8_t* data, uint32_t count, bool complete)
{
    const RCPtr<LMidiCaptureNotificationData> message = mAssembler.AddChunk(data, count, complete);
    if (message)
        mOwner->QueueCapturedMessage(message);
}

int32_t LMidiCapturePort::RequeueBuffer(Platform::Midi::SysExBuffer& buffer)
{
    if (mClosing || !mInput)
        return 12;
    for (BufferRecord& record : mBuffers)
    {
        if (reinterpret_cast<uintptr_t>(&record) != buffer.userValue || &record.data != &buffer)
            continue;
        if (!record.prepared)
            return 1;
        buffer.recorded = 0;
        // A refusal leaves the buffer out of service; the port carries on with the others.
        return mInput->AddBuffer(buffer) == Platform::Midi::Result::Ok ? S_OK : E_FAIL;
    }
    return 1;
}

void LMidiCapturePort::OnShortMessage(uint32_t packedMessage, uint32_t timeStamp)
{
    MutexLock lock(mOwner->GetMutex());
    if (!IsCapturing())
        return;
    try
    {
        OnShortMessageCaptured(packedMessage, timeStamp);
    }
    catch (const std::bad_alloc&)
    {
        // No memory for the record: the message is lost, as if the device had not sent it.
    }
}

void LMidiCapturePort::OnSysExData(Platform::Midi::SysExBuffer& buffer)
{
    MutexLock lock(mOwner->GetMutex());
    if (!IsCapturing())
        return;
    // An empty buffer comes back only when capture stops; it carries no part of a message.
    if (buffer.recorded > 0)
    {
        try
        {
            OnLongData(buffer.bytes.data(), uint32_t(buffer.recorded), buffer.CompletesMessage());
        }
        catch (const std::bad_alloc&)
        {
            mAssembler.DiscardMessage();
        }
    }
    RequeueBuffer(buffer);
}

void LMidiCapturePort::OnSysExError(Platform::Midi::SysExBuffer& buffer)
{
    MutexLock lock(mOwner->GetMutex());
    if (!IsCapturing())
        return;
    // The damaged message's earlier chunks are of no use either.
    mAssembler.DiscardMessage();
    RequeueBuffer(buffer);
}

} // namespace Orb

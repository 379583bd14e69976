/*
 * Implements one MIDI output port. Send packs a short message into one word and sends it at once,
 * or sends a long message with a fresh tag and waits on the idle light. The light is set by a
 * confirmation with that tag from the delivery thread, or by a disconnect. mLongSendLock lets one
 * long send run at a time, and mConfirmationLock keeps each tag change together with its light
 * change.
 */
#include "Panel/Engine/PresetEditorCommon/LMidiRenderPort.h"

#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"
#include "Panel/Engine/PresetEditorCommon/MidiShortMessage.h"

#include <vector>

namespace Orb
{

LMidiRenderPort::LMidiRenderPort(const WString& name, const RCPtr<LMidiComm>& owner)
    : mName(name), mOwner(owner)
{
    // Starts set, so the first Send's wait for an earlier long send returns at once.
    mIdleLight.Set();
}

LMidiRenderPort::~LMidiRenderPort()
{
    if (mOutput)
    {
        mOutput->Close();
        mOutput.reset();
    }
    mOwner.Reset();
}

Platform::Midi::Result LMidiRenderPort::Open(Platform::Midi::BackEnd& backEnd,
                                             const Platform::Midi::PortInfo& device)
{
    return backEnd.OpenOutputPort(device, *this, mOutput);
}

int32_t LMidiRenderPort::ReleaseInternalReferences()
{
    RCPtr<LMidiRenderPort> listReference;
    if (mOwner && mOwner->RemoveRenderPort(this, listReference) == S_OK)
    {
        // The list's internal reference is gone, so the count drops, and that reference is
        // released outside the owner's lock.
        AddInternalReferences(-1);
        listReference.Reset();
    }
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

int32_t LMidiRenderPort::Send(const IArray<signed char>& message, uint32_t timeoutMilliseconds)
{
    const uint32_t length = message.GetCount();
    if (length == 0 || !mOutput)
        return E_INVALIDARG;
    // A long send of another thread still in flight: let it finish first. The outcome of this wait
    // does not matter.
    mIdleLight.Wait(timeoutMilliseconds);

    const auto status = uint8_t(message.GetAt(0));
    // Status bytes from 0x80 upward, except 0xF0 and 0xF7, take the short path; anything else,
    // including a data byte first, is sent as a long message.
    if (status >= 0x80 && status != 0xF0 && status != 0xF7)
    {
        uint32_t packed = 0;
        // First byte lowest, and at most four bytes are used: 90 3C 64 packs to 0x643C90.
        for (uint32_t i = 0; i < length && i < 4; ++i)
            packed |= uint32_t(uint8_t(message.GetAt(i))) << (8 * i);
        if (mOutput->SendShort(packed) != Platform::Midi::Result::Ok)
            return E_FAIL;
        // Answers the length the status implies, not the count of bytes given.
        return int32_t(GetShortMessageLength(status));
    }

    std::vector<uint8_t> bytes(length);
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = uint8_t(message.GetAt(i));
    std::lock_guard longSend(mLongSendLock);
    // Incremented before use, so the tag is never 0, which stands for "none awaited".
    const uint64_t tag = ++mLastRequestTag;
    {
        const std::unique_lock confirmation = LockConfirmationForSender();
        mAwaitedTag = tag;
        // Reset before the message goes out, so an early confirmation cannot be lost.
        mIdleLight.Reset();
        if (ConfirmationProbe* probe = mProbe.load())
            probe->OnAwaiting(tag);
    }
    bool confirmed = mOutput->SendLong(bytes, tag) == Platform::Midi::Result::Ok;
    if (confirmed)
        confirmed = mIdleLight.Wait(timeoutMilliseconds) == WaitSignalled && !mDisconnected;
    {
        const std::unique_lock confirmation = LockConfirmationForSender();
        mAwaitedTag = 0;
        // Once the tag is cleared, a late confirmation is ignored, and the next sender may go on.
        mIdleLight.Set();
    }
    return confirmed ? int32_t(length) : E_FAIL;
}

void LMidiRenderPort::OnLongMessageSent(uint64_t requestTag)
{
    // Compared and set as one step: a confirmation that matched the send just given up must not
    // set the light after the next send has reset it.
    std::lock_guard confirmation(mConfirmationLock);
    if (requestTag != 0 && requestTag == mAwaitedTag)
    {
        if (ConfirmationProbe* probe = mProbe.load())
            probe->OnMatched(requestTag);
        mIdleLight.Set();
    }
}

std::unique_lock<std::mutex> LMidiRenderPort::LockConfirmationForSender()
{
    std::unique_lock confirmation(mConfirmationLock, std::try_to_lock);
    if (!confirmation.owns_lock())
    {
        if (ConfirmationProbe* probe = mProbe.load())
            probe->OnConfirmationBusy();
        confirmation.lock();
    }
    return confirmation;
}

void LMidiRenderPort::OnDisconnected()
{
    mDisconnected = true;
    // Nothing more will be confirmed: end a wait at once rather than after the time-out.
    std::lock_guard confirmation(mConfirmationLock);
    if (mAwaitedTag != 0)
        mIdleLight.Set();
}

} // namespace Orb

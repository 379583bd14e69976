/*
 * Implements the sequencer-backed input and output ports. Each holds the shared sequencer and its
 * delivery, and Close runs its body at most once, whether called directly or from the destructor.
 * The delivery is closed before the local port is released in the sequencer. For output ports,
 * sends and the closed flag share mSendMutex. Once Close has set the flag, no send is in progress
 * and none can start.
 */
#include "Platform/Midi/AlsaSequencer_p.h"

#include "Platform/Midi/ShortMessage.h"

#include <utility>

namespace Platform::Midi
{

AlsaInputPort::AlsaInputPort(std::shared_ptr<AlsaSequencer> sequencer,
                             std::shared_ptr<InputDelivery> delivery, int localPort, snd_seq_addr_t device)
    : mSequencer(std::move(sequencer)), mDelivery(std::move(delivery)), mLocalPort(localPort), mDevice(device)
{
}

AlsaInputPort::~AlsaInputPort()
{
    Close();
}

void AlsaInputPort::Close()
{
    std::call_once(mClosed,
                   [this]
                   {
                       mDelivery->Close();
                       mSequencer->CloseInputPort(mLocalPort, mDevice);
                   });
}

AlsaOutputPort::AlsaOutputPort(std::shared_ptr<AlsaSequencer> sequencer,
                               std::shared_ptr<OutputDelivery> delivery, int localPort, snd_seq_addr_t device)
    : mSequencer(std::move(sequencer)), mDelivery(std::move(delivery)), mLocalPort(localPort), mDevice(device)
{
}

AlsaOutputPort::~AlsaOutputPort()
{
    Close();
}

Result AlsaOutputPort::CheckOpen() const
{
    // Read under mSendMutex, which every caller of CheckOpen holds.
    if (mClosed)
    {
        return Result::Closed;
    }
    if (mDelivery->IsDisconnected())
    {
        return Result::Disconnected;
    }
    return Result::Ok;
}

Result AlsaOutputPort::SendShort(uint32_t packedMessage)
{
    std::lock_guard lock(mSendMutex);
    if (const Result state = CheckOpen(); state != Result::Ok)
    {
        return state;
    }
    const auto bytes = UnpackShortMessage(packedMessage);
    if (bytes.empty())
    {
        // An empty unpacking result is reported as an invalid argument.
        return Result::InvalidArgument;
    }
    // The port's single encoder is shared by both send paths, which are kept apart by mSendMutex.
    return mSequencer->Send(mLocalPort, mEncoder, bytes);
}

Result AlsaOutputPort::SendLong(std::span<const uint8_t> message, uint64_t requestTag)
{
    std::lock_guard lock(mSendMutex);
    if (const Result state = CheckOpen(); state != Result::Ok)
    {
        return state;
    }
    // Accepts 1 to kMaxLongMessageSize bytes.
    if (message.empty() || message.size() > kMaxLongMessageSize)
    {
        return Result::InvalidArgument;
    }
    // The sequencer copies each event as it takes it, so the message is out of the caller's hands
    // once this returns; the completion then only has to be reported.
    const Result sent = mSequencer->Send(mLocalPort, mEncoder, message);
    if (sent == Result::Ok)
    {
        // A completion is posted only when the send succeeded; a failed send only returns its
        // result.
        mDelivery->PostCompletion(requestTag);
    }
    return sent;
}

void AlsaOutputPort::Close()
{
    std::call_once(mClosedOnce,
                   [this]
                   {
                       {
                           // Taking the send mutex waits until any send in progress has finished
                           // before the port is marked closed.
                           std::lock_guard lock(mSendMutex);
                           mClosed = true;
                       }
                       mDelivery->Close();
                       mSequencer->CloseOutputPort(mLocalPort, mDevice);
                   });
}

} // namespace Platform::Midi

/*
 * Implements the recording handlers the MIDI port tests attach to ports. Every input callback goes
 * through Record, which runs the test's hook, re-queues a returned system-exclusive buffer on the
 * primed port, then appends the report under the mutex and wakes waiters. Test threads read copies
 * of the state or block in the Wait methods, each bounded by kPatience.
 */
#include "Platform/Midi/Support/MidiRecorders.h"

using Platform::Midi::InputPort;
using Platform::Midi::kSysExBufferSize;
using Platform::Midi::SysExBuffer;

namespace MidiTest
{

std::optional<Bytes> SysExJoiner::Add(const uint8_t* data, size_t count)
{
    // A chunk shorter than a buffer ends the message; a full one only if its last byte is F7. With
    // count 0 the first test holds, so data[count - 1] is never read. Example: a full buffer not
    // ending in F7 goes pending, and a following 10-byte chunk returns both joined, the buffer
    // size plus 10 bytes long.
    const bool complete = count < kSysExBufferSize || data[count - 1] == 0xF7;
    if (!complete)
    {
        if (!mPending)
        {
            mPending.emplace();
        }
        mPending->insert(mPending->end(), data, data + count);
        return std::nullopt;
    }
    if (mPending)
    {
        Bytes message = std::move(*mPending);
        mPending.reset();
        message.insert(message.end(), data, data + count);
        return message;
    }
    // With nothing pending, a chunk that is empty or does not start with F0 is dropped.
    if (count > 0 && data[0] == 0xF0)
    {
        return Bytes(data, data + count);
    }
    return std::nullopt;
}

RecordingInputHandler::RecordingInputHandler(size_t bufferCount) : mBuffers(bufferCount) {}

// The port is stored before any buffer is queued, so a buffer returned while Prime is still
// queuing finds it and is queued again.
void RecordingInputHandler::Prime(InputPort& port)
{
    {
        std::lock_guard lock(mMutex);
        mPort = &port;
    }
    for (SysExBuffer& buffer : mBuffers)
    {
        port.AddBuffer(buffer);
    }
}

void RecordingInputHandler::SetRequeue(bool requeue)
{
    std::lock_guard lock(mMutex);
    mRequeue = requeue;
}

void RecordingInputHandler::SetHook(std::function<void(const InputReport&)> hook)
{
    std::lock_guard lock(mMutex);
    mHook = std::move(hook);
}

void RecordingInputHandler::OnShortMessage(uint32_t packedMessage, uint32_t timeStamp)
{
    Record({InputReport::Kind::ShortMessage, packedMessage, timeStamp, {}, nullptr}, nullptr);
}

void RecordingInputHandler::OnSysExData(SysExBuffer& buffer)
{
    Record({InputReport::Kind::SysExData, 0, 0,
            Bytes(buffer.bytes.begin(), buffer.bytes.begin() + buffer.recorded), &buffer},
           &buffer);
}

void RecordingInputHandler::OnSysExError(SysExBuffer& buffer)
{
    Record({InputReport::Kind::SysExError, 0, 0,
            Bytes(buffer.bytes.begin(), buffer.bytes.begin() + buffer.recorded), &buffer},
           &buffer);
}

void RecordingInputHandler::OnDisconnected()
{
    Record({InputReport::Kind::Disconnected, 0, 0, {}, nullptr}, nullptr);
}

void RecordingInputHandler::Record(InputReport report, SysExBuffer* requeue)
{
    // The hook is copied under the lock and run without it, since mMutex is not recursive and a
    // hook may call SetRequeue or the readers.
    std::function<void(const InputReport&)> hook;
    {
        std::lock_guard lock(mMutex);
        hook = mHook;
    }
    if (hook)
    {
        hook(report);
    }
    // The buffer goes back on the port before the report is visible, so that a test that has seen
    // the report also sees the buffer queued again.
    InputPort* port = nullptr;
    {
        std::lock_guard lock(mMutex);
        if (requeue != nullptr && mRequeue)
        {
            port = mPort;
        }
    }
    if (port != nullptr)
    {
        port->AddBuffer(*requeue);
    }
    std::lock_guard lock(mMutex);
    // Only data reports are joined; an error report's bytes are recorded but never join a message.
    if (report.kind == InputReport::Kind::SysExData)
    {
        if (auto message = mJoiner.Add(report.bytes.data(), report.bytes.size()))
        {
            mSysExMessages.push_back(std::move(*message));
        }
    }
    mReports.push_back(std::move(report));
    mChanged.notify_all();
}

std::vector<InputReport> RecordingInputHandler::Reports() const
{
    std::lock_guard lock(mMutex);
    return mReports;
}

size_t RecordingInputHandler::ReportCount() const
{
    std::lock_guard lock(mMutex);
    return mReports.size();
}

std::vector<Bytes> RecordingInputHandler::SysExMessages() const
{
    std::lock_guard lock(mMutex);
    return mSysExMessages;
}

std::vector<uint32_t> RecordingInputHandler::ShortMessages() const
{
    std::lock_guard lock(mMutex);
    std::vector<uint32_t> messages;
    for (const InputReport& report : mReports)
    {
        if (report.kind == InputReport::Kind::ShortMessage)
        {
            messages.push_back(report.packedMessage);
        }
    }
    return messages;
}

bool RecordingInputHandler::WaitForReports(size_t count) const
{
    std::unique_lock lock(mMutex);
    // False if fewer than count reports arrived before kPatience ran out.
    return mChanged.wait_for(lock, kPatience, [&] { return mReports.size() >= count; });
}

bool RecordingInputHandler::WaitForSysExMessages(size_t count) const
{
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, kPatience, [&] { return mSysExMessages.size() >= count; });
}

bool RecordingInputHandler::WaitUntil(const std::function<bool()>& condition) const
{
    // The condition may read the handler itself, so it runs without the lock; counting the reports
    // seen before it runs makes sure a report that arrives meanwhile is not missed.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::unique_lock lock(mMutex);
    for (;;)
    {
        const size_t seen = mReports.size();
        lock.unlock();
        if (condition())
        {
            return true;
        }
        lock.lock();
        // Any new report ends the wait early; only a deadline passed with none leads to the last
        // check.
        if (!mChanged.wait_until(lock, deadline, [&] { return mReports.size() != seen; }))
        {
            lock.unlock();
            return condition();
        }
    }
}

void RecordingOutputHandler::OnLongMessageSent(uint64_t requestTag)
{
    std::function<void()> hook;
    {
        std::lock_guard lock(mMutex);
        hook = mHook;
    }
    if (hook)
    {
        // The hook runs before the tag is recorded, so a blocking hook keeps the completion out of
        // Completions and WaitForCompletions.
        hook();
    }
    std::lock_guard lock(mMutex);
    mCompletions.push_back(requestTag);
    mChanged.notify_all();
}

void RecordingOutputHandler::OnDisconnected()
{
    std::lock_guard lock(mMutex);
    mDisconnected = true;
    mChanged.notify_all();
}

void RecordingOutputHandler::SetHook(std::function<void()> hook)
{
    std::lock_guard lock(mMutex);
    mHook = std::move(hook);
}

std::vector<uint64_t> RecordingOutputHandler::Completions() const
{
    std::lock_guard lock(mMutex);
    return mCompletions;
}

bool RecordingOutputHandler::Disconnected() const
{
    std::lock_guard lock(mMutex);
    return mDisconnected;
}

bool RecordingOutputHandler::WaitForCompletions(size_t count) const
{
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, kPatience, [&] { return mCompletions.size() >= count; });
}

bool RecordingOutputHandler::WaitForDisconnected() const
{
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, kPatience, [&] { return mDisconnected; });
}

Bytes MakeSysEx(size_t length, uint8_t seed)
{
    // Lengths below 2 become 2, just F0 F7. Example: length 5, seed 0x7E gives F0 7F 00 01 F7, the
    // data bytes wrapping within 00-7F.
    Bytes message(length < 2 ? 2 : length);
    message.front() = 0xF0;
    for (size_t index = 1; index + 1 < message.size(); ++index)
    {
        message[index] = static_cast<uint8_t>((seed + index) & 0x7F);
    }
    message.back() = 0xF7;
    return message;
}

void Gate::Open()
{
    std::lock_guard lock(mMutex);
    mOpen = true;
    mOpened.notify_all();
}

// Nothing clears the flag, so once opened every later Wait returns true at once.
bool Gate::Wait() const
{
    std::unique_lock lock(mMutex);
    return mOpened.wait_for(lock, kPatience, [&] { return mOpen; });
}

bool Gate::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mOpen;
}

} // namespace MidiTest

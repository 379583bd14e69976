/*
 * Carries received MIDI from the sequencer's reader thread to one input handler on a delivery
 * thread of its own. The Receive methods and the parser callbacks add items to mItems under
 * mMutex. Run pops them one at a time and passes them to the handler through Deliver, cutting
 * system-exclusive bytes into the SysExBuffers queued by AddBuffer. Stop and Reset raise
 * mGeneration, empty the queue and hand a command to the same thread, so items from before the
 * command are skipped. The queued bytes are capped at kMaxQueuedBytes, and bytes lost on any path
 * are added to mDroppedBytes.
 */
#include "Platform/Midi/InputDelivery.h"
#include "Platform/Midi/DeliveryThread_p.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Platform::Midi
{

std::shared_ptr<InputDelivery> InputDelivery::Create(InputHandler& handler, Clock clock)
{
    // The constructor is private to Create, so every delivery is owned by a shared_ptr before the
    // thread's copy of it exists.
    std::shared_ptr<InputDelivery> delivery(new InputDelivery(handler, std::move(clock)));
    // The thread keeps the object alive: a handler may destroy its port from inside a call, and
    // the thread still has to unwind through this object afterwards.
    delivery->mThread = StartDeliveryThread([self = delivery] { self->Run(); });
    return delivery;
}

InputDelivery::InputDelivery(InputHandler& handler, Clock clock) : mHandler(handler), mClock(std::move(clock))
{
}

InputDelivery::~InputDelivery() = default;

Result InputDelivery::Start()
{
    std::lock_guard lock(mMutex);
    if (mClosing)
    {
        return Result::Closed;
    }
    if (mDisconnected)
    {
        return Result::Disconnected;
    }
    // Starting again while already started keeps the original start time. Timestamps count from
    // the first Start, measured on the injected clock.
    if (!mStarted)
    {
        mStarted = true;
        mStartTime = mClock();
        mParser.Discard();
    }
    return Result::Ok;
}

Result InputDelivery::Stop()
{
    std::unique_lock lock(mMutex);
    return RunCommand(Command::Stop, lock);
}

Result InputDelivery::Reset()
{
    std::unique_lock lock(mMutex);
    return RunCommand(Command::Reset, lock);
}

// Runs under the caller's lock. Items already queued are counted as dropped right here, and the
// generation bump makes the delivery thread skip any item it has already popped. Each caller waits
// for its own ticket: a second caller with ticket 2 waits until mCommandsDone reaches 2.
Result InputDelivery::RunCommand(Command command, std::unique_lock<std::mutex>& lock)
{
    if (mClosing)
    {
        return Result::Closed;
    }
    mStarted = false;
    ++mGeneration;
    mParser.Discard();
    for (const Item& item : mItems)
    {
        mDroppedBytes += item.bytes.size();
    }
    mItems.clear();
    mQueuedBytes = 0;
    mCommands.push_back(command);
    const uint64_t ticket = ++mCommandsRequested;
    mWork.notify_all();
    if (OnDeliveryThread())
    {
        // Called by the handler: carried out as soon as the current call returns.
        return Result::Ok;
    }
    // Also wakes on thread end or Close, so a caller never waits for a command that nothing will
    // carry out.
    mCommandDone.wait(lock, [&] { return mCommandsDone >= ticket || mThreadEnded || mClosing; });
    return Result::Ok;
}

Result InputDelivery::AddBuffer(SysExBuffer& buffer)
{
    std::lock_guard lock(mMutex);
    if (mClosing)
    {
        return Result::Closed;
    }
    // A buffer that is already queued or is being filled cannot be queued twice.
    if (mCurrent == &buffer || std::find(mBuffers.begin(), mBuffers.end(), &buffer) != mBuffers.end())
    {
        return Result::InvalidArgument;
    }
    buffer.recorded = 0;
    mBuffers.push_back(&buffer);
    return Result::Ok;
}

// Queued buffers are dropped without being handed back, and no handler call follows this except
// one already in progress on the delivery thread.
void InputDelivery::Close()
{
    bool onDeliveryThread = false;
    {
        std::lock_guard lock(mMutex);
        mClosing = true;
        mStarted = false;
        mItems.clear();
        mQueuedBytes = 0;
        mCommands.clear();
        mBuffers.clear();
        mCurrent = nullptr;
        onDeliveryThread = OnDeliveryThread();
        mWork.notify_all();
        mCommandDone.notify_all();
    }
    EndDeliveryThread(*mThread, onDeliveryThread);
}

// Bytes are parsed under mMutex. The parser reports messages through OnShortMessage and
// OnSysExBytes, which are therefore called with the lock already held.
void InputDelivery::ReceiveBytes(std::span<const uint8_t> bytes)
{
    std::lock_guard lock(mMutex);
    if (!mStarted)
    {
        mDroppedBytes += bytes.size();
        return;
    }
    mParser.Feed(bytes, *this);
}

void InputDelivery::ReceiveSysExChunk(std::span<const uint8_t> bytes)
{
    std::lock_guard lock(mMutex);
    if (!mStarted)
    {
        mDroppedBytes += bytes.size();
        return;
    }
    // A chunk longer than one buffer is cut to kSysExBufferSize, and the excess is counted as
    // dropped.
    const auto size = std::min(bytes.size(), kSysExBufferSize);
    mDroppedBytes += bytes.size() - size;
    Enqueue({ItemKind::SysExChunk, mGeneration, 0, 0, false, {bytes.begin(), bytes.begin() + size}});
}

void InputDelivery::ReceiveSysExError(std::span<const uint8_t> bytes)
{
    std::lock_guard lock(mMutex);
    if (!mStarted)
    {
        mDroppedBytes += bytes.size();
        return;
    }
    // The parser must not carry on with the damaged message either.
    mParser.Discard();
    const auto size = std::min(bytes.size(), kSysExBufferSize);
    Enqueue({ItemKind::SysExError, mGeneration, 0, 0, false, {bytes.begin(), bytes.begin() + size}});
    // The empty end-of-message item clears the delivery thread's dropping state and chunk index,
    // so the next message starts cleanly.
    Enqueue({ItemKind::SysExBytes, mGeneration, 0, 0, true, {}});
}

void InputDelivery::ReceiveInterruption()
{
    std::lock_guard lock(mMutex);
    // Only a started delivery has parser state worth resetting, since Start discards it and
    // unstarted bytes never reach the parser.
    if (mStarted)
    {
        mParser.Reset(*this);
    }
}

void InputDelivery::ReceiveDisconnected()
{
    std::lock_guard lock(mMutex);
    if (mDisconnected || mClosing)
    {
        return;
    }
    mDisconnected = true;
    mStarted = false;
    // Pushed directly rather than through Enqueue, so the byte cap can never drop the notice. The
    // checks above make sure it is queued at most once.
    mItems.push_back({ItemKind::Disconnected, mGeneration, 0, 0, false, {}});
    mWork.notify_all();
}

void InputDelivery::OnShortMessage(uint32_t packedMessage)
{
    // With a start at 1000 and a message at 1250 on the clock, the stamp is 250. Differences
    // beyond 32 bits wrap around.
    const auto timeStamp = static_cast<uint32_t>(mClock() - mStartTime);
    Enqueue({ItemKind::ShortMessage, mGeneration, packedMessage, timeStamp, false, {}});
}

void InputDelivery::OnSysExBytes(std::span<const uint8_t> bytes, bool endsMessage)
{
    Enqueue({ItemKind::SysExBytes, mGeneration, 0, 0, endsMessage, {bytes.begin(), bytes.end()}});
}

bool InputDelivery::Enqueue(Item item)
{
    // Each item costs its bytes plus four. An item that would push the total past kMaxQueuedBytes
    // is dropped.
    const size_t cost = item.bytes.size() + sizeof(uint32_t);
    if (mQueuedBytes + cost > kMaxQueuedBytes)
    {
        mDroppedBytes += item.bytes.size();
        // The end of a message must still arrive, or the message would swallow the next one.
        if (item.kind != ItemKind::SysExBytes || !item.endsMessage)
        {
            return false;
        }
        // An end-of-message item over the cap keeps only its flag and costs four bytes, so the
        // total may exceed the cap by that much.
        item.bytes.clear();
    }
    mQueuedBytes += item.bytes.size() + sizeof(uint32_t);
    mItems.push_back(std::move(item));
    mWork.notify_all();
    return true;
}

void InputDelivery::SetChunkSizes(std::vector<size_t> sizes)
{
    std::lock_guard lock(mMutex);
    mChunkSizes = std::move(sizes);
}

bool InputDelivery::IsStarted() const
{
    std::lock_guard lock(mMutex);
    return mStarted;
}

bool InputDelivery::IsClosed() const
{
    std::lock_guard lock(mMutex);
    return mClosing;
}

size_t InputDelivery::QueuedBufferCount() const
{
    std::lock_guard lock(mMutex);
    return mBuffers.size() + (mCurrent != nullptr ? 1 : 0);
}

size_t InputDelivery::DroppedByteCount() const
{
    std::lock_guard lock(mMutex);
    return mDroppedBytes + mParser.DroppedByteCount();
}

// The last listed size repeats for later chunks and each is clamped to 1..kSysExBufferSize: with
// sizes {3, 0}, chunk 0 gets 3, and chunks 1 and later get 1.
size_t InputDelivery::ChunkLimit(size_t chunkIndex) const
{
    if (mChunkSizes.empty())
    {
        return kSysExBufferSize;
    }
    const size_t size = mChunkSizes[std::min(chunkIndex, mChunkSizes.size() - 1)];
    return std::clamp<size_t>(size, 1, kSysExBufferSize);
}

SysExBuffer* InputDelivery::TakeQueuedBuffer()
{
    if (mBuffers.empty())
    {
        return nullptr;
    }
    // Buffers are filled in the order AddBuffer queued them.
    SysExBuffer* buffer = mBuffers.front();
    mBuffers.pop_front();
    buffer->recorded = 0;
    return buffer;
}

void InputDelivery::Run()
{
    std::unique_lock lock(mMutex);
    // OnDeliveryThread compares against this id, which lets commands and Close called from inside
    // a handler avoid waiting on their own thread.
    mDeliveryThreadId = std::this_thread::get_id();
    for (;;)
    {
        mWork.wait(lock, [&] { return mClosing || !mCommands.empty() || !mItems.empty(); });
        if (mClosing)
        {
            break;
        }
        // Commands are handled before items, so items queued after a Stop or Reset wait until the
        // command has finished.
        if (!mCommands.empty())
        {
            const Command command = mCommands.front();
            mCommands.pop_front();
            ExecuteCommand(command, lock);
            ++mCommandsDone;
            mCommandDone.notify_all();
            continue;
        }
        Item item = std::move(mItems.front());
        mItems.pop_front();
        // The min keeps the count from going below zero.
        mQueuedBytes -= std::min(mQueuedBytes, item.bytes.size() + sizeof(uint32_t));
        // Items from before the latest Stop or Reset are discarded here.
        if (item.generation == mGeneration)
        {
            ProcessItem(item, lock);
        }
    }
    mThreadEnded = true;
    // The system thread may run other routines from now on: it is this delivery's no more.
    mDeliveryThreadId = {};
    mCommandDone.notify_all();
}

void InputDelivery::ExecuteCommand(Command command, std::unique_lock<std::mutex>& lock)
{
    std::vector<SysExBuffer*> handBack;
    // Stop returns only a partly filled buffer and keeps the others queued; Reset also returns
    // every queued buffer.
    if (mCurrent != nullptr && (command == Command::Reset || mCurrent->recorded > 0))
    {
        handBack.push_back(mCurrent);
    }
    mCurrent = nullptr;
    mChunkIndex = 0;
    mDroppingMessage = false;
    if (command == Command::Reset)
    {
        // Buffers the handler queues while they come back stay queued for the next start.
        handBack.insert(handBack.end(), mBuffers.begin(), mBuffers.end());
        mBuffers.clear();
    }
    for (SysExBuffer* buffer : handBack)
    {
        Deliver(lock, [buffer](InputHandler& handler) { handler.OnSysExData(*buffer); });
        // The handler may close the port during the call; after that, no further buffer is handed
        // back.
        if (mClosing)
        {
            return;
        }
    }
}

void InputDelivery::ProcessItem(Item& item, std::unique_lock<std::mutex>& lock)
{
    switch (item.kind)
    {
    case ItemKind::ShortMessage:
        Deliver(lock, [&item](InputHandler& handler)
                { handler.OnShortMessage(item.packedMessage, item.timeStamp); });
        return;
    case ItemKind::Disconnected:
        Deliver(lock, [](InputHandler& handler) { handler.OnDisconnected(); });
        return;
    case ItemKind::SysExBytes:
        ProcessSysExBytes(item, lock);
        return;
    case ItemKind::SysExChunk:
    case ItemKind::SysExError:
    {
        SysExBuffer* buffer = nullptr;
        // A message that was already being recorded is handed back, with what it holds, as the
        // error. Its remaining bytes are then dropped until an end-of-message item arrives.
        if (item.kind == ItemKind::SysExError && mCurrent != nullptr)
        {
            // The message being recorded is the damaged one; the bytes of the error report are
            // not recorded on top of it.
            buffer = std::exchange(mCurrent, nullptr);
            mDroppingMessage = true;
            mDroppedBytes += item.bytes.size();
        }
        else
        {
            buffer = TakeQueuedBuffer();
            // With no buffer queued, the chunk or error report is lost and counted as dropped.
            if (buffer == nullptr)
            {
                mDroppedBytes += item.bytes.size();
                return;
            }
            std::memcpy(buffer->bytes.data(), item.bytes.data(), item.bytes.size());
            buffer->recorded = item.bytes.size();
        }
        if (item.kind == ItemKind::SysExError)
        {
            Deliver(lock, [buffer](InputHandler& handler) { handler.OnSysExError(*buffer); });
        }
        else
        {
            Deliver(lock, [buffer](InputHandler& handler) { handler.OnSysExData(*buffer); });
        }
        return;
    }
    }
}

// Fills the current buffer up to its chunk limit and hands it over when full. With a limit of 4
// and 10 bytes, two full buffers go out and 2 bytes remain, which are handed over only when the
// item ends the message.
void InputDelivery::ProcessSysExBytes(Item& item, std::unique_lock<std::mutex>& lock)
{
    const uint64_t generation = item.generation;
    const auto& bytes = item.bytes;
    size_t offset = 0;
    while (offset < bytes.size())
    {
        if (mDroppingMessage)
        {
            mDroppedBytes += bytes.size() - offset;
            break;
        }
        if (mCurrent == nullptr)
        {
            mCurrent = TakeQueuedBuffer();
            if (mCurrent == nullptr)
            {
                // No buffer: the rest of this message is lost, as a driver would lose it.
                mDroppedBytes += bytes.size() - offset;
                mDroppingMessage = true;
                break;
            }
            mCurrentLimit = ChunkLimit(mChunkIndex++);
        }
        const size_t count = std::min(bytes.size() - offset, mCurrentLimit - mCurrent->recorded);
        std::memcpy(mCurrent->bytes.data() + mCurrent->recorded, bytes.data() + offset, count);
        mCurrent->recorded += count;
        offset += count;
        if (mCurrent->recorded == mCurrentLimit)
        {
            SysExBuffer* full = std::exchange(mCurrent, nullptr);
            Deliver(lock, [full](InputHandler& handler) { handler.OnSysExData(*full); });
            // A handler call can be followed by a Stop or Reset. In that case this item's
            // remaining bytes belong to a stale generation and are not recorded.
            if (Interrupted(generation))
            {
                return;
            }
        }
    }
    // The end of a message resets the dropping state and chunk index even when its bytes were
    // dropped, so the next message starts fresh.
    if (item.endsMessage)
    {
        mDroppingMessage = false;
        mChunkIndex = 0;
        if (mCurrent != nullptr)
        {
            SysExBuffer* last = std::exchange(mCurrent, nullptr);
            Deliver(lock, [last](InputHandler& handler) { handler.OnSysExData(*last); });
        }
    }
}

} // namespace Platform::Midi

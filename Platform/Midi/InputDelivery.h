// The part of an input port that every back end shares: it turns the bytes a back end receives
// into handler calls on its own thread, records system-exclusive data into the caller's queued
// buffers (filling each before starting the next) and carries out start, stop, reset and close.
#pragma once

#include "Platform/Kernel/SpinningCondition.h"
#include "Platform/Kernel/Thread.h"
#include "Platform/Midi/InputPort.h"
#include "Platform/Midi/MidiByteParser.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace Platform::Midi
{

class InputDelivery : public std::enable_shared_from_this<InputDelivery>, private MidiByteParser::Sink
{
public:
    // Milliseconds of a monotonic clock; time stamps are differences of it.
    using Clock = std::function<uint64_t()>;

    // Data queued for the handler beyond this is dropped, so a handler that stalls cannot make the
    // process grow without bound.
    static constexpr size_t kMaxQueuedBytes = size_t{4} << 20;

    static std::shared_ptr<InputDelivery> Create(InputHandler& handler, Clock clock);
    ~InputDelivery() override;
    InputDelivery(const InputDelivery&) = delete;
    InputDelivery& operator=(const InputDelivery&) = delete;

    // The port's operations (see InputPort).
    Result Start();
    Result Stop();
    Result Reset();
    Result AddBuffer(SysExBuffer& buffer);
    void Close();

    // What the back end receives; callable from any thread, never calls the handler itself.
    // Ignored while capture is stopped.
    void ReceiveBytes(std::span<const uint8_t> bytes);
    // A driver that returns a buffer holding exactly these bytes (at most kSysExBufferSize),
    // whatever they are: the next queued buffer comes back with them.
    void ReceiveSysExChunk(std::span<const uint8_t> bytes);
    // A damaged system-exclusive message: the buffer being filled (or else the next queued one,
    // holding these bytes) comes back through OnSysExError and the rest of that message is lost.
    void ReceiveSysExError(std::span<const uint8_t> bytes);
    // Data lost before it reached us (an overrun): a message in progress is ended where it stands.
    void ReceiveInterruption();
    void ReceiveDisconnected();

    // Chunk sizes for system-exclusive buffers: the n-th buffer of a message is handed back after
    // sizes[n] bytes (the last entry repeating) instead of when full. Empty: full buffers.
    void SetChunkSizes(std::vector<size_t> sizes);

    bool IsStarted() const;
    bool IsClosed() const;
    size_t QueuedBufferCount() const;
    size_t DroppedByteCount() const;

private:
    enum class ItemKind
    {
        ShortMessage,
        SysExBytes,
        SysExChunk,
        SysExError,
        Disconnected,
    };
    struct Item
    {
        ItemKind kind;
        uint64_t generation = 0;
        uint32_t packedMessage = 0;
        uint32_t timeStamp = 0;
        bool endsMessage = false;
        std::vector<uint8_t> bytes;
    };
    enum class Command
    {
        Stop,
        Reset,
    };

    InputDelivery(InputHandler& handler, Clock clock);

    // MidiByteParser::Sink, called under mMutex while receiving.
    void OnShortMessage(uint32_t packedMessage) override;
    void OnSysExBytes(std::span<const uint8_t> bytes, bool endsMessage) override;

    bool Enqueue(Item item);
    Result RunCommand(Command command, std::unique_lock<std::mutex>& lock);
    void Run();
    void ExecuteCommand(Command command, std::unique_lock<std::mutex>& lock);
    void ProcessItem(Item& item, std::unique_lock<std::mutex>& lock);
    void ProcessSysExBytes(Item& item, std::unique_lock<std::mutex>& lock);
    SysExBuffer* TakeQueuedBuffer();
    size_t ChunkLimit(size_t chunkIndex) const;
    bool Interrupted(uint64_t generation) const { return mClosing || generation != mGeneration; }
    bool OnDeliveryThread() const { return std::this_thread::get_id() == mDeliveryThreadId; }

    // Calls the handler without holding the lock.
    template <typename Call> void Deliver(std::unique_lock<std::mutex>& lock, Call&& call)
    {
        lock.unlock();
        call(mHandler);
        lock.lock();
    }

    InputHandler& mHandler;
    const Clock mClock;

    mutable std::mutex mMutex;
    SpinningCondition mWork;
    SpinningCondition mCommandDone;
    bool mStarted = false;
    bool mClosing = false;
    bool mDisconnected = false;
    bool mThreadEnded = false;
    uint64_t mStartTime = 0;
    uint64_t mGeneration = 0; // changes with every stop or reset; older items are dropped
    MidiByteParser mParser;
    std::deque<Item> mItems;
    size_t mQueuedBytes = 0;
    std::deque<Command> mCommands;
    uint64_t mCommandsRequested = 0;
    uint64_t mCommandsDone = 0;
    std::deque<SysExBuffer*> mBuffers;
    SysExBuffer* mCurrent = nullptr; // being filled by the delivery thread
    size_t mCurrentLimit = kSysExBufferSize;
    size_t mChunkIndex = 0;        // buffers used so far by the current message
    bool mDroppingMessage = false; // the rest of the current message found no buffer
    std::vector<size_t> mChunkSizes;
    size_t mDroppedBytes = 0;
    std::thread::id mDeliveryThreadId;

    std::unique_ptr<Thread> mThread;
};

} // namespace Platform::Midi

// Handlers for the MIDI port tests: they record what a port reports, re-queue system-exclusive
// buffers the way the capture layer does, join chunks with the capture layer's completion rule,
// and let a test wait for a number of reports without sleeping.
#pragma once

#include "Platform/Midi/InputPort.h"
#include "Platform/Midi/OutputPort.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace MidiTest
{

using Bytes = std::vector<uint8_t>;

// Long enough never to matter on a loaded machine; a wait that runs out fails the test instead of
// hanging it.
inline constexpr auto kPatience = std::chrono::seconds(20);

// Joins returned buffers into messages exactly as the capture layer does: a chunk shorter than a
// full buffer or ending in F7 completes the message; a complete chunk with nothing pending is a
// message of its own only when it starts with F0.
class SysExJoiner
{
public:
    // The message the chunk completes, if any.
    std::optional<Bytes> Add(const uint8_t* data, size_t count);
    bool HasPending() const { return mPending.has_value(); }

private:
    std::optional<Bytes> mPending;
};

struct InputReport
{
    enum class Kind
    {
        ShortMessage,
        SysExData,
        SysExError,
        Disconnected,
    };
    Kind kind;
    uint32_t packedMessage = 0;
    uint32_t timeStamp = 0;
    Bytes bytes; // the buffer's recorded bytes
    const Platform::Midi::SysExBuffer* buffer = nullptr;
};

class RecordingInputHandler : public Platform::Midi::InputHandler
{
public:
    // Buffers owned by the handler; Prime queues them all on the port, and every buffer that comes
    // back is queued again (unless re-queueing is switched off), as the capture layer does.
    explicit RecordingInputHandler(size_t bufferCount = 3);

    void Prime(Platform::Midi::InputPort& port);
    void SetRequeue(bool requeue);
    // Runs inside every handler call, before it is recorded (tests use it to block or to act on
    // the port from the back end's thread).
    void SetHook(std::function<void(const InputReport&)> hook);

    void OnShortMessage(uint32_t packedMessage, uint32_t timeStamp) override;
    void OnSysExData(Platform::Midi::SysExBuffer& buffer) override;
    void OnSysExError(Platform::Midi::SysExBuffer& buffer) override;
    void OnDisconnected() override;

    std::vector<InputReport> Reports() const;
    size_t ReportCount() const;
    // System-exclusive messages joined from the returned data buffers, in order.
    std::vector<Bytes> SysExMessages() const;
    std::vector<uint32_t> ShortMessages() const;

    bool WaitForReports(size_t count) const;
    bool WaitForSysExMessages(size_t count) const;
    bool WaitUntil(const std::function<bool()>& condition) const; // re-checked after every report

    std::vector<Platform::Midi::SysExBuffer>& Buffers() { return mBuffers; }

private:
    void Record(InputReport report, Platform::Midi::SysExBuffer* requeue);

    std::vector<Platform::Midi::SysExBuffer> mBuffers;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    Platform::Midi::InputPort* mPort = nullptr;
    bool mRequeue = true;
    std::function<void(const InputReport&)> mHook;
    std::vector<InputReport> mReports;
    SysExJoiner mJoiner;
    std::vector<Bytes> mSysExMessages;
};

class RecordingOutputHandler : public Platform::Midi::OutputHandler
{
public:
    void OnLongMessageSent(uint64_t requestTag) override;
    void OnDisconnected() override;

    void SetHook(std::function<void()> hook);
    std::vector<uint64_t> Completions() const;
    bool Disconnected() const;
    bool WaitForCompletions(size_t count) const;
    bool WaitForDisconnected() const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::function<void()> mHook;
    std::vector<uint64_t> mCompletions;
    bool mDisconnected = false;
};

// A system-exclusive message of `length` bytes (at least 2): F0, data bytes 00-7F counting up from
// `seed`, F7.
Bytes MakeSysEx(size_t length, uint8_t seed = 0);

// A latch that one thread opens and others wait on.
class Gate
{
public:
    void Open();
    bool Wait() const; // false if it was not opened in time
    bool IsOpen() const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mOpened;
    bool mOpen = false;
};

} // namespace MidiTest

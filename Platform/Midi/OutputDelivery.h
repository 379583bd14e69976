// The part of an output port that every back end shares: it reports long-send completions and
// disconnection to the handler on its own thread, and makes sure nothing is reported after Close.
#pragma once

#include "Platform/Kernel/SpinningCondition.h"
#include "Platform/Kernel/Thread.h"
#include "Platform/Midi/OutputPort.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Platform::Midi
{

class OutputDelivery : public std::enable_shared_from_this<OutputDelivery>
{
public:
    static std::shared_ptr<OutputDelivery> Create(OutputHandler& handler);
    ~OutputDelivery();
    OutputDelivery(const OutputDelivery&) = delete;
    OutputDelivery& operator=(const OutputDelivery&) = delete;

    // Callable from any thread; the handler hears of it later on the delivery thread.
    void PostCompletion(uint64_t requestTag);
    void PostDisconnected();

    void Close();
    bool IsClosed() const;
    bool IsDisconnected() const;

private:
    struct Notice
    {
        bool disconnected = false;
        uint64_t requestTag = 0;
    };

    explicit OutputDelivery(OutputHandler& handler);
    void Run();

    OutputHandler& mHandler;
    mutable std::mutex mMutex;
    SpinningCondition mWork;
    std::deque<Notice> mNotices;
    bool mClosing = false;
    bool mDisconnected = false;
    std::thread::id mDeliveryThreadId;
    std::unique_ptr<Thread> mThread;
};

} // namespace Platform::Midi

// The quit signals taken on a thread of their own: each one becomes a quit request for the event loop
// and ends the message boxes; a second watcher stays idle; the former handling comes back at the end.
#include "Platform/Window/QuitSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <unistd.h>

namespace
{

using namespace Platform;

// Generous for a loaded machine: only a hang runs into it.
constexpr std::chrono::seconds kWithin{30};

// What the watcher posts and ends, from its thread, with a bounded wait for the test's thread.
class Recorder : public EventSource, public MessageBoxService
{
public:
    bool Poll(HostMessage&) override { return false; }
    bool HasPending() override { return false; }
    void Wait(uint32_t) override {}
    void Post(HostMessage message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(message.kind == HostMessageKind::QuitRequest && message.windowId == 0
                              ? "quit request"
                              : Describe(message));
        mChanged.notify_all();
    }
    int32_t Show(const MessageBoxRequest&) override { return MessageBoxResult::Ok; }
    void EndBoxes() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back("boxes ended");
        mChanged.notify_all();
    }

    // The events once there are the given number of them; fails naming what it waited for when they do
    // not come in time.
    std::vector<std::string> WaitForEvents(size_t count, const char* what)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mChanged.wait_for(lock, kWithin, [&] { return mEvents.size() >= count; }))
            ADD_FAILURE() << "no " << what << " within " << kWithin.count() << " s";
        return mEvents;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mEvents;
};

bool HandledBy(int signalNumber, void (*handler)(int))
{
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == handler;
}

TEST(QuitSignals, EachSignalIsAQuitRequestThatEndsTheBoxesAndTheFormerHandlingComesBack)
{
    // The test's own handling before: SIGTERM ignored, SIGINT by default.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction formerTerminate = {};
    sigaction(SIGTERM, &ignore, &formerTerminate);
    {
        Recorder recorder;
        QuitSignals signals(recorder, recorder);
        ASSERT_TRUE(signals.IsWatching());
        QuitSignals second(recorder, recorder);
        EXPECT_FALSE(second.IsWatching());

        raise(SIGTERM);
        EXPECT_EQ(recorder.WaitForEvents(2, "request after SIGTERM"),
                  (std::vector<std::string>{"quit request", "boxes ended"}));
        raise(SIGINT);
        EXPECT_EQ(recorder.WaitForEvents(4, "request after SIGINT"),
                  (std::vector<std::string>{"quit request", "boxes ended", "quit request", "boxes ended"}));
    }
    EXPECT_TRUE(HandledBy(SIGTERM, SIG_IGN));
    EXPECT_TRUE(HandledBy(SIGINT, SIG_DFL));
    sigaction(SIGTERM, &formerTerminate, nullptr);
}

} // namespace

// The program's message loop: takes messages from the event source and hands them to their windows,
// paints invalid windows once the input is handled, wakes on the window timers, and runs idle work
// between bursts of messages: at most three idle calls per idle period, a period starting again after
// any message that counts as activity (input, a timer, a posted message; not a paint nor a mouse move
// to the same point). Modal loops of the same shape run inside it, and message boxes block it.
// A sleep of the machine is noticed at the loop's first wake-up after it (the clock's time asleep has
// grown) and told every window as a power message; nothing wakes the loop to look for it.
#pragma once

#include "Platform/Window/EventSource.h"
#include "Platform/Window/HostMessage.h"
#include "Platform/Window/MessageBox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform
{

class WindowHost;

class EventLoop
{
public:
    // Called during idle periods with first = true on the first call of a period; returns whether
    // more idle work is wanted.
    using IdleHandler = std::function<bool(bool first)>;

    static constexpr uint32_t MaximumIdleCallsPerPeriod = 3;
    // A shorter growth of the time asleep is no sleep worth telling the windows.
    static constexpr uint64_t MinimumSleepMilliseconds = 1000;

    EventLoop(EventSource& source, EventClock& clock);
    // Deletes the windows still open.
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void SetIdleHandler(IdleHandler handler) { mIdleHandler = std::move(handler); }

    // Takes ownership of a window; its messages are dispatched to it until it is deleted.
    WindowHost* AddWindow(std::unique_ptr<WindowHost> window);
    WindowHost* FindWindow(uint32_t windowId) const;
    // The first window added and still open; the one a session's quit request goes to.
    WindowHost* GetFirstWindow() const;
    size_t GetWindowCount() const { return mWindows.size(); }
    // Deletes the window at the next point where no message of it is being handled.
    void DeleteWindowLater(WindowHost* window);

    // A timer that only wakes the loop (its expiry counts as activity and so starts an idle period).
    void StartTimer(uint32_t windowId, uint32_t timerId, uint32_t periodMilliseconds);
    void StopTimers(uint32_t windowId);

    void Post(HostMessage message) { mSource.Post(std::move(message)); }
    // Ends Run (and any modal loop, which passes the quit on) with the code.
    void PostQuit(int32_t code);
    // Closes the window by program: it is destroyed and deleted when the message arrives.
    void PostClose(uint32_t windowId);

    // Runs until the quit message; returns its code.
    int32_t Run();

    // The modal loop of a window, as WindowHost::RunModalLoop drives it. Returns false when it ended
    // because of a quit message (which is posted again for the outer loop).
    bool RunModalLoop(WindowHost& window);

    // Shows a box and waits for its answer; the owner is disabled meanwhile and no idle work runs. As
    // with RunDialogOver, input that reached the owner while the box was open is dropped. Once the
    // program was asked to quit no box is shown: the answer is the box's Escape answer.
    int32_t ShowMessageBox(MessageBoxService& service, const MessageBoxRequest& request);

    // A dialog of another program shown over a window (the file dialogs): the owner is disabled and no
    // idle work runs while it is open. The dialog calls whileWaiting as it waits; that handles what has
    // arrived: paints are done, input to the disabled owner is dropped. What has arrived by the time
    // the dialog ends is handled the same way before the owner is enabled again, so nothing clicked or
    // typed under the dialog runs once it is gone. A quit that arrives meanwhile is kept for the loop.
    // Once the program is asked to quit (a quit request), whileWaiting answers false: the dialog is to
    // end at once; and no dialog starts any more (false is returned without running it).
    using DialogRun = std::function<void(const std::function<bool()>& whileWaiting)>;
    bool RunDialogOver(uint32_t ownerWindowId, const DialogRun& dialog);

    // The session or a signal asked the program to quit (a quit request was handled).
    bool IsQuitRequested() const { return mQuitRequested; }

    EventClock& GetClock() const { return mClock; }
    EventSource& GetSource() const { return mSource; }
    // True while idle work may run (not inside a message box).
    bool IsIdleAllowed() const { return mIdleBlocked == 0; }

private:
    struct Timer
    {
        uint32_t windowId;
        uint32_t timerId;
        uint32_t period;
        uint32_t nextDue;
    };

    bool HasPending();
    // Blocks until a message is there: a queued one, then a paint, then an expired timer.
    HostMessage NextMessage();
    bool IsActivity(const HostMessage& message);
    void Dispatch(const HostMessage& message);
    // Handles every queued message and paints the windows that need it, without waiting; a quit is
    // taken out of the queue and its code returned.
    std::optional<int32_t> HandleQueuedWithoutWaiting();
    void DeleteDoomedWindows();
    WindowHost* FindWindowNeedingPaint() const;
    Timer* FindDueTimer(uint32_t now);
    // The machine slept since the last look.
    bool HasSlept();
    void DispatchToEveryWindow(const HostMessage& message);

    EventSource& mSource;
    EventClock& mClock;
    // The time asleep at the last look (never lowered: a reading may fall short, never over).
    uint64_t mAsleepMilliseconds;
    IdleHandler mIdleHandler;
    std::vector<std::unique_ptr<WindowHost>> mWindows;
    std::vector<WindowHost*> mDoomed;
    std::vector<Timer> mTimers;
    int mIdleBlocked = 0;
    bool mQuitRequested = false;
    bool mHaveLastMove = false;
    uint32_t mLastMoveWindow = 0;
    WindowPoint mLastMovePoint;
};

} // namespace Platform

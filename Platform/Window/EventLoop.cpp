#include "Platform/Window/EventLoop.h"

#include "Platform/Kernel/Clock.h"
#include "Platform/Window/WindowHost.h"

#include <algorithm>
#include <utility>

namespace Platform
{

uint32_t SystemEventClock::NowMilliseconds() const
{
    return GetTickCount();
}

uint64_t SystemEventClock::AsleepMilliseconds() const
{
    return GetSuspendedMilliseconds();
}

namespace
{
// Signed distance from now to a due time on the wrapping clock.
int32_t Until(uint32_t due, uint32_t now)
{
    return static_cast<int32_t>(due - now);
}

// Marks a window busy while one of its messages is handled, so that it is not deleted under it.
class DispatchScope
{
public:
    explicit DispatchScope(WindowHost& window) : mWindow(window) { mWindow.EnterDispatch(); }
    ~DispatchScope() { mWindow.LeaveDispatch(); }

private:
    WindowHost& mWindow;
};
} // namespace

EventLoop::EventLoop(EventSource& source, EventClock& clock)
    : mSource(source), mClock(clock), mAsleepMilliseconds(clock.AsleepMilliseconds())
{
}

EventLoop::~EventLoop()
{
    // Deleting a window stops its timers, which walks mTimers: empty the list one window at a time.
    while (!mWindows.empty())
    {
        std::unique_ptr<WindowHost> last = std::move(mWindows.back());
        mWindows.pop_back();
        last.reset();
    }
}

WindowHost* EventLoop::AddWindow(std::unique_ptr<WindowHost> window)
{
    mWindows.push_back(std::move(window));
    return mWindows.back().get();
}

WindowHost* EventLoop::FindWindow(uint32_t windowId) const
{
    if (windowId == 0)
        return nullptr;
    for (const auto& window : mWindows)
        if (window->GetId() == windowId)
            return window.get();
    return nullptr;
}

WindowHost* EventLoop::GetFirstWindow() const
{
    for (const auto& window : mWindows)
        if (!window->IsDestroyed())
            return window.get();
    return nullptr;
}

void EventLoop::DeleteWindowLater(WindowHost* window)
{
    if (std::find(mDoomed.begin(), mDoomed.end(), window) == mDoomed.end())
        mDoomed.push_back(window);
}

void EventLoop::DeleteDoomedWindows()
{
    for (size_t i = 0; i < mDoomed.size();)
    {
        WindowHost* window = mDoomed[i];
        if (window->GetDispatchDepth() > 0)
        {
            ++i;
            continue;
        }
        mDoomed.erase(mDoomed.begin() + static_cast<ptrdiff_t>(i));
        auto owned = std::find_if(mWindows.begin(), mWindows.end(),
                                  [window](const auto& candidate) { return candidate.get() == window; });
        if (owned == mWindows.end())
            continue;
        std::unique_ptr<WindowHost> doomed = std::move(*owned);
        mWindows.erase(owned);
        doomed.reset();
    }
}

void EventLoop::StartTimer(uint32_t windowId, uint32_t timerId, uint32_t periodMilliseconds)
{
    const uint32_t period = std::max<uint32_t>(periodMilliseconds, 1);
    const uint32_t due = mClock.NowMilliseconds() + period;
    for (Timer& timer : mTimers)
        if (timer.windowId == windowId && timer.timerId == timerId)
        {
            timer.period = period;
            timer.nextDue = due;
            return;
        }
    mTimers.push_back({windowId, timerId, period, due});
}

void EventLoop::StopTimers(uint32_t windowId)
{
    std::erase_if(mTimers, [windowId](const Timer& timer) { return timer.windowId == windowId; });
}

void EventLoop::PostQuit(int32_t code)
{
    HostMessage quit;
    quit.kind = HostMessageKind::Quit;
    quit.quitCode = code;
    mSource.Post(std::move(quit));
}

void EventLoop::PostClose(uint32_t windowId)
{
    mSource.Post(MakeWindowMessage(HostMessageKind::Close, windowId));
}

WindowHost* EventLoop::FindWindowNeedingPaint() const
{
    for (const auto& window : mWindows)
        if (window->NeedsPaint() && !window->IsDestroyed())
            return window.get();
    return nullptr;
}

EventLoop::Timer* EventLoop::FindDueTimer(uint32_t now)
{
    for (Timer& timer : mTimers)
        if (Until(timer.nextDue, now) <= 0)
            return &timer;
    return nullptr;
}

bool EventLoop::HasPending()
{
    return mSource.HasPending() || FindWindowNeedingPaint() || FindDueTimer(mClock.NowMilliseconds());
}

HostMessage EventLoop::NextMessage()
{
    for (;;)
    {
        HostMessage message;
        if (mSource.Poll(message))
            return message;
        // Paints come once the input is handled, so that one paint shows the effect of all of it.
        if (WindowHost* window = FindWindowNeedingPaint())
            return MakeWindowMessage(HostMessageKind::Paint, window->GetId());
        const uint32_t now = mClock.NowMilliseconds();
        Timer* timer = FindDueTimer(now);
        if (timer == nullptr)
        {
            uint32_t timeout = EventSource::WaitForever;
            for (const Timer& waiting : mTimers)
                timeout = std::min<uint32_t>(timeout,
                                             static_cast<uint32_t>(std::max(Until(waiting.nextDue, now), 0)));
            mSource.Wait(timeout);
        }
        // Each wake-up, a timer's or the source's, looks whether the machine slept meanwhile.
        if (HasSlept())
            return MakePowerMessage(PowerEvent::ResumeAutomatic);
        if (timer != nullptr)
        {
            message = MakeWindowMessage(HostMessageKind::Timer, timer->windowId);
            message.timerId = timer->timerId;
            // A timer that fell behind (the loop was blocked) fires once, not once per missed period.
            timer->nextDue += timer->period;
            if (Until(timer->nextDue, now) <= 0)
                timer->nextDue = now + timer->period;
            return message;
        }
    }
}

bool EventLoop::HasSlept()
{
    const uint64_t asleep = mClock.AsleepMilliseconds();
    const bool slept = asleep >= mAsleepMilliseconds + MinimumSleepMilliseconds;
    mAsleepMilliseconds = std::max(mAsleepMilliseconds, asleep);
    return slept;
}

bool EventLoop::IsActivity(const HostMessage& message)
{
    switch (message.kind)
    {
    case HostMessageKind::Paint:
        return false;
    case HostMessageKind::MouseMove:
    {
        const bool same =
            mHaveLastMove && mLastMoveWindow == message.windowId && mLastMovePoint == message.point;
        mHaveLastMove = true;
        mLastMoveWindow = message.windowId;
        mLastMovePoint = message.point;
        return !same;
    }
    default:
        return true;
    }
}

void EventLoop::Dispatch(const HostMessage& message)
{
    switch (message.kind)
    {
    case HostMessageKind::Timer:
    case HostMessageKind::Wake:
    case HostMessageKind::None:
    case HostMessageKind::Quit:
        return;
    case HostMessageKind::QuitRequest:
        // The session or a signal asks the program to end. It goes to the main window as its close box
        // would, but it is no input: a modal window or box over the main window does not hold it up.
        mQuitRequested = true;
        if (WindowHost* first = GetFirstWindow())
        {
            DispatchScope scope(*first);
            first->HandleMessage(message);
        }
        return;
    case HostMessageKind::PowerBroadcast:
        // The system tells every window, also a disabled one under a modal window or box.
        DispatchToEveryWindow(message);
        return;
    default:
        break;
    }
    WindowHost* window = FindWindow(message.windowId);
    if (!window)
        return;
    DispatchScope scope(*window);
    window->HandleMessage(message);
}

void EventLoop::DispatchToEveryWindow(const HostMessage& message)
{
    // By id: a handler may open or close windows.
    std::vector<uint32_t> windowIds;
    for (const auto& window : mWindows)
        if (!window->IsDestroyed())
            windowIds.push_back(window->GetId());
    for (uint32_t windowId : windowIds)
    {
        WindowHost* window = FindWindow(windowId);
        if (window == nullptr || window->IsDestroyed())
            continue;
        DispatchScope scope(*window);
        window->HandleMessage(message);
    }
}

int32_t EventLoop::Run()
{
    bool idle = true;
    uint32_t idleCount = 0;
    // HasPending answered false just now, with nothing done since: the idle pass need not ask again.
    bool nothingPending = false;
    for (;;)
    {
        while (idle && (std::exchange(nothingPending, false) || !HasPending()))
        {
            const bool more = IsIdleAllowed() && mIdleHandler && mIdleHandler(idleCount == 0);
            ++idleCount;
            DeleteDoomedWindows();
            if (!more || idleCount >= MaximumIdleCallsPerPeriod)
                idle = false;
        }
        do
        {
            const HostMessage message = NextMessage();
            if (message.kind == HostMessageKind::Quit)
            {
                DeleteDoomedWindows();
                return message.quitCode;
            }
            Dispatch(message);
            DeleteDoomedWindows();
            if (IsActivity(message))
            {
                idle = true;
                idleCount = 0;
            }
        } while (HasPending());
        nothingPending = true;
    }
}

bool EventLoop::RunModalLoop(WindowHost& window)
{
    const uint32_t windowId = window.GetId();
    // The window lives until its modal loop has returned, whatever closes it meanwhile.
    DispatchScope keepAlive(window);
    bool idle = true;
    uint32_t idleCount = 0;
    bool nothingPending = false;
    for (;;)
    {
        while (idle && (std::exchange(nothingPending, false) || !HasPending()))
        {
            window.ShowIfPending();
            const bool more = IsIdleAllowed() && window.KickIdle(idleCount == 0);
            ++idleCount;
            DeleteDoomedWindows();
            if (!more || idleCount >= MaximumIdleCallsPerPeriod)
                idle = false;
            if (!window.ContinueModal())
                return true;
        }
        do
        {
            const HostMessage message = NextMessage();
            if (message.kind == HostMessageKind::Quit)
            {
                // The outer loop must see the quit too.
                PostQuit(message.quitCode);
                return false;
            }
            if (message.windowId == windowId &&
                (message.kind == HostMessageKind::SystemKeyDown || message.kind == HostMessageKind::Timer))
                window.ShowIfPending();
            Dispatch(message);
            DeleteDoomedWindows();
            if (!window.ContinueModal())
                return true;
            if (IsActivity(message))
            {
                idle = true;
                idleCount = 0;
            }
        } while (HasPending());
        nothingPending = true;
    }
}

int32_t EventLoop::ShowMessageBox(MessageBoxService& service, const MessageBoxRequest& request)
{
    // The box blocks as a dialog of another program does: what was clicked or typed on the owner
    // meanwhile is dropped before the owner takes input again.
    int32_t result = 0;
    if (!RunDialogOver(request.ownerWindowId,
                       [&](const std::function<bool()>&) { result = service.Show(request); }))
        return DescribeMessageBox(request.style).escapeResult;
    return result;
}

std::optional<int32_t> EventLoop::HandleQueuedWithoutWaiting()
{
    std::optional<int32_t> quit;
    HostMessage message;
    while (mSource.Poll(message))
    {
        if (message.kind == HostMessageKind::Quit)
        {
            if (!quit)
                quit = message.quitCode;
            continue;
        }
        Dispatch(message);
    }
    // Each window at most once: a paint that leaves its window invalid must not hold the dialog up.
    std::vector<uint32_t> invalid;
    for (const auto& window : mWindows)
        if (window->NeedsPaint() && !window->IsDestroyed())
            invalid.push_back(window->GetId());
    for (uint32_t windowId : invalid)
        Dispatch(MakeWindowMessage(HostMessageKind::Paint, windowId));
    return quit;
}

bool EventLoop::RunDialogOver(uint32_t ownerWindowId, const DialogRun& dialog)
{
    if (mQuitRequested)
        return false;
    WindowHost* owner = FindWindow(ownerWindowId);
    const bool disableOwner = owner && owner->IsEnabled();
    if (disableOwner)
        owner->SetEnabled(false);
    ++mIdleBlocked;
    std::optional<int32_t> quit;
    const auto handleQueued = [this, &quit]
    {
        const std::optional<int32_t> seen = HandleQueuedWithoutWaiting();
        if (seen && !quit)
            quit = seen;
        return !mQuitRequested;
    };
    // The owner comes back and the quit goes on whatever way the dialog ends.
    struct Restore
    {
        EventLoop& loop;
        uint32_t ownerId;
        bool enable;
        std::optional<int32_t>& quit;
        ~Restore()
        {
            --loop.mIdleBlocked;
            if (WindowHost* stillThere = loop.FindWindow(ownerId); enable && stillThere)
                stillThere->SetEnabled(true);
            if (quit)
                loop.PostQuit(*quit);
        }
    } restore{*this, ownerWindowId, disableOwner, quit};
    dialog(handleQueued);
    handleQueued();
    return true;
}

} // namespace Platform

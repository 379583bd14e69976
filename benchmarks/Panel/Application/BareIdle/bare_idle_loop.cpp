// The yardstick of the idle editor: a plain SDL2 program with the editor's window (1200 x 750, its
// picture copied to the window's surface and shown once) and the work a program of its kind must do at
// each wake-up of its 33 ms timer, and nothing more: wait on the display connection until the timer is
// due (input and events pushed from other threads end the wait), take what SDL queued, take the
// messages other threads posted to it (a locked queue with a wake-up event, as the editor posts them),
// look at its timers and, once an idle period begins, at its notification queues (empty here). Reports
// the first frame on the descriptor named by ORB_FIRST_FRAME_FD and ends on the quit request.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unistd.h>

namespace
{

constexpr int kWidth = 1200;
constexpr int kHeight = 750;
constexpr uint32_t kWakePeriod = 33;

// What other threads post to the loop; the loop looks at it at every wake-up.
class PostedQueue
{
public:
    bool Pop(SDL_Event& event)
    {
        if (mCount.load(std::memory_order_acquire) == 0)
            return false;
        std::lock_guard lock(mLock);
        if (mEvents.empty())
            return false;
        event = mEvents.front();
        mEvents.pop_front();
        mCount.store(mEvents.size(), std::memory_order_release);
        return true;
    }

private:
    std::mutex mLock;
    std::deque<SDL_Event> mEvents;
    std::atomic<size_t> mCount{0};
};

// A notification queue with nothing queued and no idle subscriber: what its pump reads.
struct IdleQueue
{
    std::atomic<int32_t> queued{0};
    std::atomic<int32_t> idleSubscribers{0};
    bool Process() const
    {
        return queued.load(std::memory_order_acquire) > 0 ||
               idleSubscribers.load(std::memory_order_acquire) > 0;
    }
};

} // namespace

int main()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare idle", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (screen == nullptr)
        return 1;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0x1e, 0x22, 0x2a));
    SDL_UpdateWindowSurface(window);
    if (const char* probe = std::getenv("ORB_FIRST_FRAME_FD"))
    {
        const int descriptor = std::atoi(probe);
        [[maybe_unused]] const ssize_t written = write(descriptor, "1", 1);
        close(descriptor);
    }
    const uint32_t wakeEvent = SDL_RegisterEvents(1);
    PostedQueue posted;
    IdleQueue queues[2]; // the application's notification centre and the window's own queue
    uint32_t timerDue = SDL_GetTicks() + kWakePeriod;
    for (bool running = true; running;)
    {
        const int32_t untilDue = int32_t(timerDue - SDL_GetTicks());
        SDL_Event event;
        bool active = false;
        if (SDL_WaitEventTimeout(&event, untilDue > 0 ? untilDue : 0))
        {
            do
            {
                running = running && event.type != SDL_QUIT;
                active = active || event.type != wakeEvent;
            } while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0);
        }
        while (posted.Pop(event))
            active = true;
        const uint32_t now = SDL_GetTicks();
        if (int32_t(timerDue - now) <= 0)
        {
            timerDue += kWakePeriod;
            if (int32_t(timerDue - now) <= 0)
                timerDue = now + kWakePeriod;
            active = true;
        }
        if (active)
            for (const IdleQueue& queue : queues)
                queue.Process();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

#include "OrbFramework/System/Splash/LSplashScreen.h"

#include "OrbFramework/System/Debug/DebugOutput.h"
#include "OrbFramework/System/Splash/LSplashWindow.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Orb
{

LSplashScreen::LSplashScreen(std::unique_ptr<ISplashWindow> window) : mWindow(std::move(window))
{
    if (!mWindow)
        mWindow = std::make_unique<LSplashWindow>();
}

LSplashScreen::~LSplashScreen()
{
    Stop();
}

void LSplashScreen::SetImage(const RCPtr<LBitmap>& image)
{
    if (!mImage && !IsRunning())
        mImage = image;
}

bool LSplashScreen::Start()
{
    if (IsRunning())
        return false;
    // Without an image there is nothing to show and nothing to wait for.
    if (!mImage || mImage->GetWidth() <= 0 || mImage->GetHeight() <= 0)
        return false;
    {
        std::lock_guard lock(mLock);
        mReady = 0;
        mRequests.clear();
    }
    mThread = std::thread([this] { ThreadMain(); });
    bool answered = false;
    bool opened = false;
    {
        std::unique_lock lock(mLock);
        answered = mWake.wait_for(lock, mStartWait, [this] { return mReady != 0; });
        opened = mReady > 0;
    }
    if (!answered)
        DebugOutput::Get().Write("Error starting SplashThread\n");
    return opened;
}

void LSplashScreen::Post(const Request& request)
{
    if (!IsRunning())
        return;
    {
        std::lock_guard lock(mLock);
        mRequests.push_back(request);
    }
    mRequestWake.Wake();
}

void LSplashScreen::SetProgress(int32_t percent)
{
    Post(Request{Request::kSetProgress, percent});
}

void LSplashScreen::AnimateProgress(int32_t from, int32_t to, int32_t seconds)
{
    Post(Request{Request::kAnimate, from, to, seconds});
}

void LSplashScreen::Stop()
{
    if (IsRunning())
    {
        Post(Request{Request::kQuit});
        // The thread paints from the image: it is dropped only once the thread has ended.
        mThread.join();
    }
    mImage = nullptr;
}

void LSplashScreen::ThreadMain()
{
    const bool opened = mWindow->Open(*mImage);
    if (!opened)
        DebugOutput::Get().Write("Unable to create SplashWnd\n");
    {
        std::lock_guard lock(mLock);
        mReady = opened ? 1 : -1;
    }
    mWake.notify_all();
    if (!opened)
        return;

    SplashProgress progress;
    const auto tick = std::chrono::milliseconds(SplashProgress::kTickMilliseconds);
    auto nextTick = std::chrono::steady_clock::now() + tick;
    while (true)
    {
        // What the window system sent first (an uncovered window is painted again), then the requests
        // posted meanwhile, then the animation's step when its quarter second has passed.
        mWindow->ServeEvents();
        mRequestWake.Take();
        std::deque<Request> requests;
        {
            std::lock_guard lock(mLock);
            requests.swap(mRequests);
        }
        for (const Request& request : requests)
        {
            if (request.kind == Request::kQuit)
            {
                mWindow->Close();
                return;
            }
            if (request.kind == Request::kSetProgress)
                progress.Set(request.a);
            else
            {
                progress.Animate(request.a, request.b, request.c);
                nextTick = std::chrono::steady_clock::now() + tick;
            }
            mWindow->ShowProgress(progress.GetPosition());
        }
        if (!requests.empty())
            continue;
        int32_t waitMilliseconds = -1;
        if (progress.IsAnimating())
        {
            const auto now = std::chrono::steady_clock::now();
            if (now >= nextTick)
            {
                nextTick += tick;
                if (progress.Tick())
                    mWindow->ShowProgress(progress.GetPosition());
                continue;
            }
            // Rounded up, so that the wait never ends just before the step is due.
            waitMilliseconds = int32_t(std::chrono::ceil<std::chrono::milliseconds>(nextTick - now).count());
        }
        // Without a wake descriptor from the system, requests are looked for every 50 ms.
        if (!mRequestWake.IsValid())
            waitMilliseconds = waitMilliseconds < 0 ? 50 : std::min(waitMilliseconds, 50);
        mRequestWake.Wait(mWindow->GetEventDescriptor(), waitMilliseconds);
    }
}

} // namespace Orb

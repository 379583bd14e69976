#include "OrbFramework/System/Splash/LSplashScreen.h"

#include "OrbFramework/System/Splash/LSplashWindow.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include <chrono>
#include <utility>

namespace Orb
{

namespace
{
constexpr std::chrono::milliseconds kStartTimeout(5000);
} // namespace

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
    std::unique_lock lock(mLock);
    mWake.wait_for(lock, kStartTimeout, [this] { return mReady != 0; });
    return mReady > 0;
}

void LSplashScreen::Post(const Request& request)
{
    if (!IsRunning())
        return;
    {
        std::lock_guard lock(mLock);
        mRequests.push_back(request);
    }
    mWake.notify_all();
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
    std::unique_lock lock(mLock);
    while (true)
    {
        if (progress.IsAnimating())
            mWake.wait_until(lock, nextTick, [this] { return !mRequests.empty(); });
        else
            mWake.wait(lock, [this] { return !mRequests.empty(); });
        if (mRequests.empty())
        {
            // The quarter second of an animation step has passed.
            nextTick += tick;
            lock.unlock();
            if (progress.Tick())
                mWindow->ShowProgress(progress.GetPosition());
            lock.lock();
            continue;
        }
        const Request request = mRequests.front();
        mRequests.pop_front();
        if (request.kind == Request::kQuit)
            break;
        lock.unlock();
        if (request.kind == Request::kSetProgress)
            progress.Set(request.a);
        else
        {
            progress.Animate(request.a, request.b, request.c);
            nextTick = std::chrono::steady_clock::now() + tick;
        }
        mWindow->ShowProgress(progress.GetPosition());
        lock.lock();
    }
    lock.unlock();
    mWindow->Close();
}

} // namespace Orb

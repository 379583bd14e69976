// A borderless window with an image and a progress bar, centred on the work area, shown while the
// application starts. It runs on a thread of its own, which owns the progress and the window (made,
// painted and served there, over a display connection of its own); the UI thread only posts requests
// to it. The image is kept until the thread has ended, a missing image never makes Start wait, and Stop
// always waits for the thread (it never lets the thread outlive what it paints).
#pragma once

#include "OrbFramework/System/Splash/SplashProgress.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Kernel/WakeDescriptor.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Orb
{

class LBitmap;

// What shows the splash: the program's window (LSplashWindow, the default) or a test's stand-in. Every
// call comes from the splash thread.
class ISplashWindow
{
public:
    virtual ~ISplashWindow() = default;
    // False when the window cannot be made (the thread then ends).
    virtual bool Open(const LBitmap& image) = 0;
    virtual void ShowProgress(int32_t position) = 0;
    virtual void Close() = 0;
    // A descriptor that turns readable when the window has events to serve (-1: none), and the serving,
    // which never waits: the thread waits on the descriptor besides its requests and serves before
    // every wait.
    virtual int GetEventDescriptor() const { return -1; }
    virtual void ServeEvents() {}
};

class LSplashScreen
{
public:
    explicit LSplashScreen(std::unique_ptr<ISplashWindow> window = nullptr);
    ~LSplashScreen();
    LSplashScreen(const LSplashScreen&) = delete;
    LSplashScreen& operator=(const LSplashScreen&) = delete;

    // Only the first image counts; a null image is no image.
    void SetImage(const RCPtr<LBitmap>& image);
    // Starts the thread and waits until its window is open (at most the start wait, 5 s). False without
    // an image, when the window could not be made ("Unable to create SplashWnd" to the debugger output),
    // when already running (the running one stays), and when the wait ran out ("Error starting
    // SplashThread"; the thread goes on, and its window may still show later).
    bool Start();
    // How long Start waits for the window.
    void SetStartWait(std::chrono::milliseconds wait) { mStartWait = wait; }
    void SetProgress(int32_t percent);
    void AnimateProgress(int32_t from, int32_t to, int32_t seconds);
    // Ends the thread, waits for it, then drops the image; the splash can be started again.
    void Stop();

    bool IsRunning() const { return mThread.joinable(); }

private:
    struct Request
    {
        enum Kind : uint8_t
        {
            kSetProgress,
            kAnimate,
            kQuit
        } kind;
        int32_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
    };

    void Post(const Request& request);
    void ThreadMain();

    std::unique_ptr<ISplashWindow> mWindow;
    RCPtr<LBitmap> mImage;
    std::thread mThread;
    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Request> mRequests;
    // Given with every request, so that the thread's wait on the window's events ends for it.
    Platform::WakeDescriptor mRequestWake;
    // 0 starting, 1 window open, -1 window failed.
    int32_t mReady = 0;
    std::chrono::milliseconds mStartWait{5000};
};

} // namespace Orb

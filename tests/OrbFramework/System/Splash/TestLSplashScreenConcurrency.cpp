// The splash screen's thread: starting without an image, requests reaching the window from the splash
// thread, a window that cannot open, a start that outwaits its window, the window's events served, the
// image kept until the thread has ended, and the program's window made, painted and closed by the
// splash thread.
#include "OrbFramework/System/Splash/Support/FakeSplashWindow.h"
#include "Support/BoundedWait.h"

#include "OrbFramework/System/Splash/LSplashScreen.h"
#include "OrbFramework/System/Splash/LSplashWindow.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Kernel/WakeDescriptor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;

// What the splash thread shows, and whether the image was still held when the window closed.
class RecordingWindow : public ISplashWindow
{
public:
    RecordingWindow(bool opens, RCPtr<LBitmap>* image) : mOpens(opens), mImage(image) {}
    bool Open(const LBitmap&) override
    {
        if (openGate != nullptr && !WaitedFor(*openGate, "the test to let the window open"))
            return false;
        ++opened;
        return mOpens;
    }
    // The window system's side: the test gives events, the splash thread serves them.
    int GetEventDescriptor() const override { return events.GetDescriptor(); }
    void ServeEvents() override
    {
        events.Take();
        ++served;
    }
    void ShowProgress(int32_t position) override
    {
        std::lock_guard lock(mutex);
        positions.push_back(position);
    }
    void Close() override
    {
        // The test holds one reference; the splash screen must still hold its own.
        imageReferencesAtClose = (*mImage)->GetReferenceCount();
        closed = true;
    }
    bool Saw(int32_t position)
    {
        std::lock_guard lock(mutex);
        for (int32_t seen : positions)
            if (seen == position)
                return true;
        return false;
    }

    std::atomic<int> opened{0};
    // Set: Open waits for it.
    Platform::Event* openGate = nullptr;
    Platform::WakeDescriptor events;
    std::atomic<int> served{0};
    std::atomic<bool> closed{false};
    std::atomic<int32_t> imageReferencesAtClose{0};
    std::mutex mutex;
    std::vector<int32_t> positions;

private:
    bool mOpens;
    RCPtr<LBitmap>* mImage;
};

RCPtr<LBitmap> Image()
{
    return LBitmap::CreateFilledBitmap(PointT<int32_t>(16, 8), RGBAColor(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST(SplashScreen, WithoutAnImageNothingStartsAndNothingWaits)
{
    RCPtr<LBitmap> image;
    auto owned = std::make_unique<RecordingWindow>(true, &image);
    RecordingWindow* window = owned.get();
    LSplashScreen splash(std::move(owned));
    splash.SetImage(nullptr);
    EXPECT_FALSE(splash.Start());
    EXPECT_FALSE(splash.IsRunning());
    EXPECT_EQ(window->opened, 0);
    splash.SetProgress(50); // nobody to hear it; no harm
    splash.Stop();
}

TEST(SplashScreen, RequestsReachTheWindowAndTheImageOutlivesTheThread)
{
    RCPtr<LBitmap> image = Image();
    auto owned = std::make_unique<RecordingWindow>(true, &image);
    RecordingWindow* window = owned.get();
    LSplashScreen splash(std::move(owned));
    splash.SetImage(image);
    ASSERT_TRUE(splash.Start());
    EXPECT_EQ(window->opened, 1);
    EXPECT_FALSE(splash.Start()); // already running

    splash.SetProgress(40);
    EXPECT_TRUE(WaitedUntil([&] { return window->Saw(40); }, "the progress of 40 on the splash window"));
    splash.AnimateProgress(0, 100, 8);
    EXPECT_TRUE(WaitedUntil([&] { return window->Saw(3); }, "the first animation step on the splash window"));
    splash.SetProgress(100);
    EXPECT_TRUE(WaitedUntil([&] { return window->Saw(100); }, "the progress of 100 on the splash window"));

    splash.Stop();
    EXPECT_FALSE(splash.IsRunning());
    EXPECT_TRUE(window->closed);
    EXPECT_EQ(window->imageReferencesAtClose, 2);
    // Stopped: the image is dropped and the splash can be started again with a new one.
    EXPECT_EQ(image->GetReferenceCount(), 1);
    splash.SetImage(image);
    EXPECT_TRUE(splash.Start());
    splash.Stop();
}

TEST(SplashScreen, AWindowThatCannotOpenEndsTheStartAtOnce)
{
    RCPtr<LBitmap> image = Image();
    LSplashScreen splash(std::make_unique<RecordingWindow>(false, &image));
    splash.SetImage(image);
    ::testing::internal::CaptureStderr();
    const bool started = splash.Start();
    const std::string debugger = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_EQ(debugger, "Unable to create SplashWnd\n");
    splash.Stop();
    EXPECT_FALSE(splash.IsRunning());
}

// A window slower to open than the start waits for: the start says so to the debugger output and
// returns, and the window still shows what is asked of it once it opens.
TEST(SplashScreen, AStartThatOutwaitsItsWindowSaysSoAndTheWindowStillComes)
{
    RCPtr<LBitmap> image = Image();
    Platform::Event openGate(Platform::EventReset::Manual);
    auto owned = std::make_unique<RecordingWindow>(true, &image);
    RecordingWindow* window = owned.get();
    window->openGate = &openGate;
    LSplashScreen splash(std::move(owned));
    splash.SetImage(image);
    splash.SetStartWait(std::chrono::milliseconds(1));
    ::testing::internal::CaptureStderr();
    const bool started = splash.Start();
    const std::string debugger = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_EQ(debugger, "Error starting SplashThread\n");
    EXPECT_TRUE(splash.IsRunning());

    splash.SetProgress(70);
    openGate.Set();
    EXPECT_TRUE(WaitedUntil([&] { return window->Saw(70); }, "the progress of 70 on the late window"));
    splash.Stop();
    EXPECT_EQ(window->opened, 1);
    EXPECT_TRUE(window->closed);
}

// The splash thread serves its window's events whenever the window system sends some, also while
// nothing else happens (no request, no animation): an uncovered splash is painted again at once.
TEST(SplashScreen, TheWindowsEventsAreServedWhileTheSplashIdles)
{
    RCPtr<LBitmap> image = Image();
    auto owned = std::make_unique<RecordingWindow>(true, &image);
    RecordingWindow* window = owned.get();
    ASSERT_TRUE(window->events.IsValid());
    LSplashScreen splash(std::move(owned));
    splash.SetImage(image);
    ASSERT_TRUE(splash.Start());
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE(round);
        const int before = window->served;
        window->events.Wake();
        EXPECT_TRUE(
            WaitedUntil([&] { return window->served > before; }, "the serving of the window's events"));
    }
    splash.Stop();
}

TEST(SplashScreen, TheSplashThreadMakesPaintsAndClosesTheWindow)
{
    auto owned = std::make_unique<FakeSplashWindow>();
    FakeSplashWindow* platform = owned.get();
    LSplashScreen splash(std::make_unique<LSplashWindow>(std::move(owned)));
    splash.SetImage(LBitmap::CreateFilledBitmap(PointT<int32_t>(100, 60), RGBAColor(0, 0, 0, 1)));
    ASSERT_TRUE(splash.Start());
    {
        std::lock_guard lock(platform->mutex);
        EXPECT_NE(platform->openedOn, std::this_thread::get_id());
        EXPECT_EQ(platform->openedAt, (Platform::WindowRect{590, 482, 100, 60}));
    }
    // The bar's track ends at column 94 of the 100 x 60 window.
    splash.SetProgress(100);
    EXPECT_TRUE(WaitedUntil([&] { return platform->Last().GetPixel(94, 47) == LSplashWindow::kBarFill; },
                            "the full bar on the splash window"));
    splash.Stop();
    std::lock_guard lock(platform->mutex);
    EXPECT_NE(platform->closedOn, std::thread::id());
    EXPECT_EQ(platform->closedOn, platform->openedOn);
}

} // namespace
} // namespace OrbTest

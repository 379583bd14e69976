// The splash screen's thread: starting without an image, requests reaching the window from the splash
// thread, a window that cannot open, the image kept until the thread has ended, and the program's window
// made, painted and closed by the splash thread.
#include "OrbFramework/System/Splash/Support/FakeSplashWindow.h"
#include "Support/BoundedWait.h"

#include "OrbFramework/System/Splash/LSplashScreen.h"
#include "OrbFramework/System/Splash/LSplashWindow.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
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
        ++opened;
        return mOpens;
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
    EXPECT_FALSE(splash.Start());
    splash.Stop();
    EXPECT_FALSE(splash.IsRunning());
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

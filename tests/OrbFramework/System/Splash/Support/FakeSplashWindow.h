// The platform's splash window in memory: the work area it reports, the rectangle it was opened at, the
// pictures it was given (copied as they were when shown), the thread that opened and closed it.
#pragma once

#include "Platform/Graphics/ArgbImage.h"
#include "Platform/Window/SplashWindow.h"

#include <mutex>
#include <thread>
#include <vector>

namespace OrbTest
{

class FakeSplashWindow : public Platform::SplashWindow
{
public:
    Platform::WindowRect GetWorkArea() const override { return workArea; }
    bool Open(const Platform::WindowRect& rect) override
    {
        std::lock_guard lock(mutex);
        openedAt = rect;
        openedOn = std::this_thread::get_id();
        return opens;
    }
    void Show(const std::shared_ptr<const Platform::ImageSurface>& picture) override
    {
        std::lock_guard lock(mutex);
        shown.push_back(picture->ToArgbImage());
    }
    void Close() override
    {
        std::lock_guard lock(mutex);
        closedOn = std::this_thread::get_id();
    }
    void* GetHandle() const override { return nullptr; }

    // The last picture shown (empty when none was).
    Platform::ArgbImage Last()
    {
        std::lock_guard lock(mutex);
        return shown.empty() ? Platform::ArgbImage() : shown.back();
    }
    size_t ShownCount()
    {
        std::lock_guard lock(mutex);
        return shown.size();
    }

    Platform::WindowRect workArea{0, 0, 1280, 1024};
    bool opens = true;
    std::mutex mutex;
    Platform::WindowRect openedAt;
    std::thread::id openedOn;
    std::thread::id closedOn;
    std::vector<Platform::ArgbImage> shown;
};

} // namespace OrbTest

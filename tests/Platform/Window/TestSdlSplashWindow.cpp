// The splash window over SDL on the dummy video driver: made borderless, without a taskbar button, shown
// at the rectangle asked for, the picture in its framebuffer; the hints used to make it are put back.
#include "Platform/Window/SplashWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using Platform::WindowRect;

TEST(SdlSplashWindow, OpensBorderlessWithoutATaskbarButtonAndShowsThePicture)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto window = Platform::CreateSdlSplashWindow();
    // The dummy display is 1024 x 768 and has no panels.
    EXPECT_EQ(window->GetWorkArea(), (WindowRect{0, 0, 1024, 768}));
    EXPECT_EQ(window->GetHandle(), nullptr);
    ASSERT_TRUE(window->Open({312, 284, 400, 200})) << SDL_GetError();
    auto* sdl = static_cast<SDL_Window*>(window->GetHandle());
    ASSERT_NE(sdl, nullptr);
    const uint32_t flags = SDL_GetWindowFlags(sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_SKIP_TASKBAR);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ((WindowRect{x, y, width, height}), (WindowRect{312, 284, 400, 200}));
    EXPECT_EQ(SDL_GetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN), nullptr);
    EXPECT_EQ(SDL_GetHint(SDL_HINT_X11_WINDOW_TYPE), nullptr);
    EXPECT_FALSE(window->Open({0, 0, 10, 10})); // one window at a time

    auto picture = std::make_shared<Platform::ImageSurface>(400, 200);
    picture->FillPixels(picture->GetBounds(), 0xFF336699u);
    picture->FillPixels({4, 180, 392, 16}, 0xFF06B025u);
    window->Show(picture);
    SDL_Surface* framebuffer = SDL_GetWindowSurface(sdl);
    ASSERT_NE(framebuffer, nullptr);
    auto pixel = [&](int px, int py)
    {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(framebuffer->pixels) +
                                                 py * framebuffer->pitch)[px] &
               0x00FFFFFFu;
    };
    EXPECT_EQ(pixel(0, 0), 0x336699u);
    EXPECT_EQ(pixel(200, 190), 0x06B025u);

    const uint32_t id = SDL_GetWindowID(sdl);
    window->Close();
    EXPECT_EQ(window->GetHandle(), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

} // namespace

#include "Platform/Window/SdlWindowPresenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using Platform::ImageSurface;
using Platform::PixelRect;
using Platform::SdlWindowPresenter;

// A real SDL window on the dummy video driver, which keeps a framebuffer in memory and needs no display.
class SdlWindowPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlWindowPresenter::PrepareFramebufferHint();
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        mWindow = SDL_CreateWindow("presenter", 0, 0, 8, 6, 0);
        ASSERT_NE(nullptr, mWindow) << SDL_GetError();
    }
    void TearDown() override
    {
        if (mWindow != nullptr)
            SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    uint32_t WindowPixel(int x, int y)
    {
        SDL_Surface* framebuffer = SDL_GetWindowSurface(mWindow);
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(framebuffer->pixels) +
                                                 y * framebuffer->pitch)[x] &
               0x00FFFFFFu;
    }

    SDL_Window* mWindow = nullptr;
};

TEST_F(SdlWindowPresenterTest, CopiesOnlyTheDirtyRectanglesAndFollowsAResize)
{
    EXPECT_STREQ("0", SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION));
    SdlWindowPresenter presenter(mWindow);
    SDL_FillRect(SDL_GetWindowSurface(mWindow), nullptr, 0);

    auto picture = std::make_shared<ImageSurface>(8, 6);
    picture->FillPixels(picture->GetBounds(), 0xFF336699u);
    picture->FillPixels({0, 0, 1, 1}, 0x00000000u);
    const PixelRect dirty[] = {{0, 0, 2, 2}};
    presenter.Present(picture, dirty);
    EXPECT_EQ(0x000000u, WindowPixel(0, 0)); // transparent: what the window showed stays
    EXPECT_EQ(0x336699u, WindowPixel(1, 1));
    EXPECT_EQ(0x000000u, WindowPixel(2, 2));

    // After a resize SDL frees the old framebuffer: presenting must use the new one.
    SDL_SetWindowSize(mWindow, 16, 12);
    auto larger = std::make_shared<ImageSurface>(16, 12);
    larger->FillPixels(larger->GetBounds(), 0xFFFF0000u);
    const PixelRect all[] = {{0, 0, 16, 12}};
    presenter.Present(larger, all);
    EXPECT_EQ(16, SDL_GetWindowSurface(mWindow)->w);
    EXPECT_EQ(0xFF0000u, WindowPixel(15, 11));

    // An expose shows the kept picture again without a new one.
    SDL_FillRect(SDL_GetWindowSurface(mWindow), nullptr, 0);
    presenter.OnExposed();
    EXPECT_EQ(0xFF0000u, WindowPixel(3, 3));
}

} // namespace

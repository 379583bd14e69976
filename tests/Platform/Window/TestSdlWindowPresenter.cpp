#include "Platform/Window/SdlWindowPresenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <vector>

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

// Every pixel of the dirty rectangle is the picture over what the window showed: opaque runs of any
// length and place replace it, transparent pixels keep it, translucent ones blend (premultiplied), and
// nothing outside the rectangle changes.
TEST_F(SdlWindowPresenterTest, PresentsThePictureOverTheWindowPixelByPixel)
{
    SDL_SetWindowSize(mWindow, 32, 6);
    SdlWindowPresenter presenter(mWindow);
    constexpr uint32_t kShown = 0x00FFFFFFu; // what the window showed before: white
    constexpr uint32_t O = 0xFF336699u;      // opaque
    constexpr uint32_t T = 0x00000000u;      // transparent
    constexpr uint32_t H = 0x80002040u;      // half covering, premultiplied: over white 7F 9F BF
    const struct
    {
        const char* what;
        std::vector<uint32_t> row; // the picture's row 1
        PixelRect dirty;
        std::vector<uint32_t> shown; // the window's row 1 afterwards
    } cases[] = {
        {"all opaque", {O, O, O, O, O, O, O, O}, {0, 1, 8, 1}, std::vector<uint32_t>(8, 0x336699u)},
        {"all transparent", std::vector<uint32_t>(8, T), {0, 1, 8, 1}, std::vector<uint32_t>(8, kShown)},
        {"runs broken by others",
         {O, T, O, O, H, O, O, O},
         {0, 1, 8, 1},
         {0x336699u, kShown, 0x336699u, 0x336699u, 0x7F9FBFu, 0x336699u, 0x336699u, 0x336699u}},
        {"a translucent pixel at each end",
         {H, O, O, O, O, O, O, H},
         {0, 1, 8, 1},
         {0x7F9FBFu, 0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x7F9FBFu}},
        {"only the middle of the row dirty",
         {O, O, O, T, H, O, O, O},
         {2, 1, 4, 1},
         {kShown, kShown, 0x336699u, kShown, 0x7F9FBFu, 0x336699u, kShown, kShown}},
        {"long opaque runs, broken inside a stretch of eight and just before the end",
         {O, O, O, O, O, O, O, O, O, O, O, H, O, O, O, O, O, T, O, O, O, O, O, O, O, O, O, O, H, O},
         {0, 1, 30, 1},
         {0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u,
          0x336699u, 0x336699u, 0x336699u, 0x7F9FBFu, 0x336699u, 0x336699u, 0x336699u, 0x336699u,
          0x336699u, kShown,    0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x336699u,
          0x336699u, 0x336699u, 0x336699u, 0x336699u, 0x7F9FBFu, 0x336699u}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SDL_FillRect(SDL_GetWindowSurface(mWindow), nullptr, kShown);
        const auto width = int32_t(c.row.size());
        auto picture = std::make_shared<ImageSurface>(width, 6);
        picture->FillPixels(picture->GetBounds(), O);
        for (int32_t x = 0; x < width; ++x)
            picture->FillPixels({x, 1, 1, 1}, Platform::UnpremultiplyArgb(c.row[size_t(x)]));
        presenter.Present(picture, std::span<const PixelRect>(&c.dirty, 1));
        for (int32_t x = 0; x < width; ++x)
        {
            EXPECT_EQ(c.shown[size_t(x)], WindowPixel(x, 1)) << "x " << x;
            EXPECT_EQ(kShown, WindowPixel(x, 0)) << "above, x " << x;
            EXPECT_EQ(kShown, WindowPixel(x, 2)) << "below, x " << x;
        }
    }
}

} // namespace

/*
 * Checks that MemoryPresenter composites a picture into its window image over only the given
 * rectangles, records those rectangles, and keeps the picture so that Expose can draw it again
 * after a Resize has cleared the window. It also checks the process-wide registry that maps a
 * window handle to its presenter.
 */
#include "Platform/Graphics/MemoryPresenter.h"

#include <gtest/gtest.h>

namespace
{

using Platform::ImageSurface;
using Platform::MemoryPresenter;
using Platform::PixelRect;

TEST(MemoryPresenter, CompositesTheRectanglesInOrderAndKeepsThePictureForExposes)
{
    MemoryPresenter window(6, 4);
    // A new window starts opaque black.
    EXPECT_EQ(0xFF000000u, window.GetWindowImage().GetPixel(5, 3));

    auto picture = std::make_shared<ImageSurface>(6, 4);
    picture->FillPixels({0, 0, 6, 4}, 0xFFFFFFFFu);
    // Column 2 is transparent, so at (2, 1) the window keeps its black: Present composites over
    // the window rather than copying.
    picture->FillPixels({2, 0, 1, 4}, 0x00000000u); // transparent: the window keeps what it showed
    // The second rectangle runs past the window and is clipped. (1, 2) lies in neither rectangle
    // and stays black.
    const PixelRect rects[] = {{0, 0, 3, 2}, {4, 3, 10, 10}};
    window.Present(picture, rects);
    EXPECT_EQ(0xFFFFFFFFu, window.GetWindowImage().GetPixel(1, 1));
    EXPECT_EQ(0xFF000000u, window.GetWindowImage().GetPixel(2, 1));
    EXPECT_EQ(0xFF000000u, window.GetWindowImage().GetPixel(1, 2));
    EXPECT_EQ(0xFFFFFFFFu, window.GetWindowImage().GetPixel(5, 3));
    EXPECT_EQ((std::vector<PixelRect>{{0, 0, 3, 2}, {4, 3, 10, 10}}), window.GetPresentedRects());

    // Resizing, even to the same size, clears the window back to black.
    window.Resize(6, 4);
    EXPECT_EQ(0xFF000000u, window.GetWindowImage().GetPixel(1, 1));
    // (1, 3) lay outside both presented rectangles yet turns white, so Expose draws the whole kept
    // picture. It also counts as a second present.
    window.Expose();
    EXPECT_EQ(0xFFFFFFFFu, window.GetWindowImage().GetPixel(1, 3));
    EXPECT_EQ(2, window.GetPresentCount());
}

TEST(SurfacePresenter, IsFoundByItsWindowHandle)
{
    int windowA = 0, windowB = 0;
    auto presenter = std::make_shared<MemoryPresenter>(1, 1);
    // Any address serves as a window handle. Registering nullptr removes the entry, so the lookup
    // then finds nothing.
    Platform::RegisterPresenter(&windowA, presenter);
    EXPECT_EQ(presenter, Platform::FindPresenter(&windowA));
    EXPECT_EQ(nullptr, Platform::FindPresenter(&windowB));
    Platform::RegisterPresenter(&windowA, nullptr);
    EXPECT_EQ(nullptr, Platform::FindPresenter(&windowA));
}

} // namespace

/*
 * Acts as a window backed by an in-memory image. Each Present blits the given rectangles of the
 * picture onto the window at the same positions, records them, and keeps the picture. Expose
 * repaints the kept picture through Present.
 */
#include "Platform/Graphics/MemoryPresenter.h"

#include "Platform/Graphics/Canvas.h"

namespace Platform
{

MemoryPresenter::MemoryPresenter(int32_t width, int32_t height)
{
    Resize(width, height);
}

void MemoryPresenter::Resize(int32_t width, int32_t height)
{
    mWindow = std::make_unique<ImageSurface>(width, height);
    mWindow->FillPixels(mWindow->GetBounds(), 0xFF000000u);
}

void MemoryPresenter::Present(const std::shared_ptr<const ImageSurface>& picture,
                              std::span<const PixelRect> rects)
{
    // The count goes up even for a null picture, and a null picture also drops the kept one.
    ++mPresentCount;
    mPicture = picture;
    if (!picture)
        return;
    Canvas window(*mWindow);
    for (const PixelRect& rect : rects)
    {
        mPresented.push_back(rect);
        window.DrawImage(*picture, rect, rect.x, rect.y);
    }
}

void MemoryPresenter::Expose()
{
    if (!mPicture)
        return;
    const PixelRect whole = mWindow->GetBounds();
    // Going through Present, an expose also raises the count and records the whole-window
    // rectangle.
    Present(mPicture, std::span<const PixelRect>(&whole, 1));
}

void MemoryPresenter::ForgetPresentations()
{
    mPresented.clear();
    mPresentCount = 0;
}

} // namespace Platform

/*
 * Exposes the part of a bitmap's pixel sheet that the bitmap's area covers. The constructor clips
 * that area to the sheet once and records the first pixel and the stride. Address queries step
 * from there, and the destructor tells the sheet about writes.
 */
#include "OrbFramework/Utilities/Graphics/LBitmapData.h"

#include <algorithm>

namespace Orb
{

LBitmapData::LBitmapData(const RCPtr<LBitmap>& bitmap, uint32_t lockMode, IPixelBuffer<long>* pixelBuffer)
    : mBitmap(bitmap), mLockMode(lockMode)
{
    if (pixelBuffer != nullptr)
        ORB_THROW_DOMAIN_ERROR();
    Platform::ArgbImage* sheet = mBitmap ? mBitmap->GetPixelImage() : nullptr;
    if (sheet == nullptr)
        return;
    // The bitmap's area, kept inside the sheet so no address handed out lies outside it.
    const RectT<int32_t>& area = mBitmap->GetArea();
    // Clipping example: a 100 by 50 sheet and an area at x -10, y 40, 30 wide and 20 high give
    // left 0, top 40, right 20 and bottom 50, so 20 by 10 pixels. The sums are 64-bit so a huge
    // size cannot wrap.
    const int32_t left = std::clamp(area.x, 0, sheet->GetWidth());
    const int32_t top = std::clamp(area.y, 0, sheet->GetHeight());
    const int32_t right = std::clamp<int64_t>(int64_t(area.x) + area.width, left, sheet->GetWidth());
    const int32_t bottom = std::clamp<int64_t>(int64_t(area.y) + area.height, top, sheet->GetHeight());
    mWidth = right - left;
    mHeight = bottom - top;
    mStride = sheet->GetStride();
    // An empty clip leaves the first pixel null, so every address query returns null.
    if (mWidth > 0 && mHeight > 0)
        mFirstPixel = sheet->GetRow(top) + left;
}

LBitmapData::~LBitmapData()
{
    // Only a write lock marks the sheet changed.
    if ((mLockMode & kBitmapLockWrite) != 0 && mBitmap && mBitmap->GetPixelImage() != nullptr)
        mBitmap->GetPixelImage()->MarkChanged();
}

const void* LBitmapData::GetPixelAddress(long x, long y) const
{
    return const_cast<LBitmapData*>(this)->GetWritablePixelAddress(x, y);
}

void* LBitmapData::GetWritablePixelAddress(long x, long y)
{
    // Pixels are four bytes apart: with stride 400, pixel (2, 3) lies 3 * 400 + 2 * 4 = 1208 bytes
    // past the first pixel.
    if (mFirstPixel == nullptr || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return nullptr;
    // The stride counts bytes.
    return reinterpret_cast<uint8_t*>(mFirstPixel) + y * mStride + x * 4;
}

} // namespace Orb

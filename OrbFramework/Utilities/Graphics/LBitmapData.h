// A bitmap's pixel sheet held for direct reading and writing (straight 32-bit ARGB) while this object
// lives, as the GL texture upload reads it.
#pragma once

#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/IPixelBuffer.h"

namespace Orb
{

// Lock modes: what the holder means to do with the pixels.
inline constexpr uint32_t kBitmapLockRead = 1;
inline constexpr uint32_t kBitmapLockWrite = 2;

class LBitmapData : public virtual LRefCountedObject, public IPixelBuffer<long>
{
public:
    // The bitmap's area of its pixel sheet. A pixel buffer must not be given: it throws the domain error.
    LBitmapData(const RCPtr<LBitmap>& bitmap, uint32_t lockMode, IPixelBuffer<long>* pixelBuffer = nullptr);
    ~LBitmapData() override;

    long GetWidth() const override { return mWidth; }
    long GetHeight() const override { return mHeight; }
    long GetStride() const override { return mStride; }
    // Null outside the locked area.
    const void* GetPixelAddress(long x, long y) const override;
    void* GetWritablePixelAddress(long x, long y) override;

private:
    RCPtr<LBitmap> mBitmap;
    uint32_t* mFirstPixel = nullptr;
    long mWidth = 0;
    long mHeight = 0;
    long mStride = 0;
    uint32_t mLockMode;
};

} // namespace Orb

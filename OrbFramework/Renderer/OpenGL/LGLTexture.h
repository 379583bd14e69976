// A GL texture that sizes itself to powers of two, chooses its filters from a few flags and draws
// rectangles of itself as quads. Lives in the GL context that was current when its name was made (the
// renderer's, in a pass): it is deleted there, whatever is current when it goes, and is no texture
// of any other context.
#pragma once

#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <memory>

namespace Platform
{
class GLContext;
}

namespace Orb
{

struct GLPixelImage;

// (left, top, right, bottom) in single precision.
struct GLQuadRect
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

class LGLTexture : public virtual LRefCountedObject
{
public:
    // Upload flags.
    static constexpr uint32_t kNearest = 1; // nearest filtering (else linear)
    static constexpr uint32_t kRepeat = 2;  // repeat at the edges and resample to the texture size
    static constexpr uint32_t kMipmaps = 4; // a mipmap chain
    static constexpr uint32_t kNoName = 0xFFFFFFFFu;

    LGLTexture() = default;
    ~LGLTexture() override;

    // A texture loaded with the bitmap's pixels (the bitmap texture cache's factory).
    static RCPtr<LGLTexture> CreateFromBitmap(const ConstRCPtr<LBitmap>& bitmap);

    // (Re)allocates and fills the texture from the image (which may be resampled or converted in
    // place). scale: image pixels per drawn pixel. Nothing without a current GL context.
    void Upload(GLPixelImage& image, int32_t internalFormat, uint32_t flags, float scale);
    // Halves the texture size until GL accepts it; returns the reduction factor.
    int32_t FitProxySize(int32_t internalFormat, uint32_t format, uint32_t type);
    // One textured quad: source in image pixels to destination.
    void Draw(const GLQuadRect& source, const GLQuadRect& destination) const;
    // Uploads the bitmap's pixels (the whole sheet that holds it); false when they cannot be read.
    bool LoadFromBitmap(const ConstRCPtr<LBitmap>& bitmap);

    // Whether the pixels the texture was loaded from changed since (a colourised sheet).
    bool IsStale() const;

    uint32_t GetName() const { return mName; }
    // Whether the name is a live texture and its context is the current one.
    bool IsLive() const;
    float GetTextureWidth() const { return mTextureWidth; }
    float GetTextureHeight() const { return mTextureHeight; }
    float GetImageWidth() const { return mImageWidth; }
    float GetImageHeight() const { return mImageHeight; }
    float GetScaledWidth() const { return mScaledWidth; }
    float GetScaledHeight() const { return mScaledHeight; }

private:
    // A new name in the current context, which becomes the texture's owner (the old name, if any,
    // is released in its own context first).
    void MakeName();
    void ReleaseName();

    uint32_t mTarget = 0x0DE1; // GL_TEXTURE_2D
    uint32_t mName = kNoName;
    float mTextureWidth = 0;
    float mTextureHeight = 0;
    float mImageWidth = 0;
    float mImageHeight = 0;
    float mScaledWidth = 0;
    float mScaledHeight = 0;
    ConstRCPtr<LBitmap> mSourceBitmap;
    uint32_t mSourceGeneration = 0;
    // The context the name belongs to; not kept alive by the texture (its names go with it). Unknown
    // (mHasOwner false) for a context that is not held by shared pointers: then the current one.
    std::weak_ptr<Platform::GLContext> mOwner;
    bool mHasOwner = false;
};

} // namespace Orb

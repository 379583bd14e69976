/*
 * Keeps one GL texture name made from a bitmap's whole pixel sheet, and draws pixel rectangles of
 * that sheet as textured quads. A name belongs to the context that was current when MakeName ran.
 * ReleaseName and IsLive reach that context through a weak reference, so a texture whose context
 * is gone is not live and is never deleted. Upload rounds the sizes to powers of two and halves
 * them through proxy textures until the driver accepts them, then fills the storage. Draw maps
 * sheet pixels onto that storage through the image and texture sizes, and IsStale compares the
 * sheet's generation with the one recorded at load.
 */
#include "OrbFramework/Renderer/OpenGL/LGLTexture.h"

#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"
#include "OrbFramework/Renderer/OpenGL/GLPixelImage.h"
#include "OrbFramework/Utilities/Graphics/LBitmapData.h"
#include "Platform/Window/GLContext.h"

namespace Orb
{

LGLTexture::~LGLTexture()
{
    ReleaseName();
}

void LGLTexture::ReleaseName()
{
    const GLuint name = mName;
    // Cleared before any deletion, so every early return below still leaves the texture without a
    // name, and a second release does nothing.
    mName = kNoName;
    if (name == kNoName)
        return;
    if (!mHasOwner)
    {
        // A name made with no known current context can only be deleted in whatever context is
        // current now, and only if that context still knows it as a texture.
        if (HasCurrentGLContext() && glIsTexture(name) == GL_TRUE)
            glDeleteTextures(1, &name);
        return;
    }
    // Deleted in its own context, whichever is current now; a context that is gone took it along.
    const std::shared_ptr<Platform::GLContext> owner = mOwner.lock();
    if (!owner)
        return;
    // When the owner cannot be bound, the name is left alone rather than deleted in a context that
    // does not own it.
    Platform::GLContext::Binding binding(*owner);
    if (binding.IsBound() && glIsTexture(name) == GL_TRUE)
        glDeleteTextures(1, &name);
}

void LGLTexture::MakeName()
{
    ReleaseName();
    GLuint name = 0;
    glGenTextures(1, &name);
    mName = name;
    // The owner is the context current when the name is made; with none known, mHasOwner stays
    // false and the name is later checked against whatever context is current.
    mOwner = Platform::GLContext::GetCurrent();
    mHasOwner = !mOwner.expired();
}

RCPtr<LGLTexture> LGLTexture::CreateFromBitmap(const ConstRCPtr<LBitmap>& bitmap)
{
    RCPtr<LGLTexture> texture(new LGLTexture());
    texture->LoadFromBitmap(bitmap);
    return texture;
}

bool LGLTexture::LoadFromBitmap(const ConstRCPtr<LBitmap>& bitmap)
{
    // Kept even when null or unusable, so IsStale always refers to the last bitmap given.
    mSourceBitmap = bitmap;
    if (!bitmap)
        return false;
    // The whole sheet that holds the bitmap: its sub-bitmaps draw their own rectangles of it.
    const RCPtr<LBitmapData> data = const_cast<LBitmap*>(bitmap.Get())->GetBitmapData();
    const Platform::ArgbImage* pixels = bitmap->GetPixelImage();
    if (!data || pixels == nullptr)
        return false;
    // IsStale compares against this generation, so pixels that change later make the renderer
    // build a new texture.
    mSourceGeneration = pixels->GetGeneration();
    GLPixelImage image;
    image.Set(static_cast<const uint8_t*>(data->GetPixelAddress(0, 0)), int32_t(data->GetStride()), 4,
              int32_t(data->GetWidth()), int32_t(data->GetHeight()), GL_BGRA, GL_UNSIGNED_BYTE);
    // Flags 0 give linear filtering, clamped edges and no mipmaps; a scale of 1 keeps the scaled
    // size equal to the image size.
    Upload(image, GL_RGBA8, 0, 1.0f);
    image.Clear();
    return IsLive();
}

bool LGLTexture::IsStale() const
{
    const Platform::ArgbImage* pixels = mSourceBitmap ? mSourceBitmap->GetPixelImage() : nullptr;
    // A missing source or pixel image counts as fresh.
    return pixels != nullptr && pixels->GetGeneration() != mSourceGeneration;
}

bool LGLTexture::IsLive() const
{
    if (mName == kNoName)
        return false;
    if (mHasOwner)
    {
        const std::shared_ptr<Platform::GLContext> owner = mOwner.lock();
        // An owned name is usable only while its context is current; in another context the same
        // number may mean another texture or nothing.
        if (!owner || !owner->IsCurrent())
            return false;
    }
    return glIsTexture(mName) == GL_TRUE;
}

void LGLTexture::Upload(GLPixelImage& image, int32_t internalFormat, uint32_t flags, float scale)
{
    if (!HasCurrentGLContext())
        return;
    // A name that was never made, or was lost with its context, is replaced here.
    if (!IsLive())
        MakeName();
    glBindTexture(mTarget, mName);
    const bool alphaOnly = internalFormat == GL_ALPHA8 || internalFormat == GL_ALPHA4;
    const uint32_t format = alphaOnly ? GL_ALPHA : image.format;
    const uint32_t type = alphaOnly ? GL_UNSIGNED_BYTE : image.type;
    mImageWidth = float(image.width);
    mImageHeight = float(image.height);
    mScaledWidth = mImageWidth / scale;
    mScaledHeight = mImageHeight / scale;
    mTextureWidth = float(NearestPowerOfTwo(int32_t(mImageWidth)));
    mTextureHeight = float(NearestPowerOfTwo(int32_t(mImageHeight)));

    const bool nearest = (flags & kNearest) != 0;
    const bool mipmaps = (flags & kMipmaps) != 0;
    GLint minFilter = GL_LINEAR;
    if (nearest)
        minFilter = mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    else if (mipmaps)
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
    // Clamped edges repeat the edge pixels, so a stretched image does not fade into the border colour.
    const GLint wrap = (flags & kRepeat) != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(mTarget, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(mTarget, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(mTarget, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(mTarget, GL_TEXTURE_WRAP_T, wrap);
    // Earlier errors are drained so that the proxy checks below read only their own.
    DrainGLErrors();

    // May halve mTextureWidth and mTextureHeight; storage is then allocated at the fitted size
    // with no pixels.
    const int32_t reduction = FitProxySize(internalFormat, format, type);
    glTexImage2D(mTarget, 0, internalFormat, GLsizei(mTextureWidth), GLsizei(mTextureHeight), 0, format, type,
                 nullptr);
    DrainGLErrors();
    // A reduced or repeating texture must be filled edge to edge, so the image is scaled to the
    // texture size. Otherwise it stays in the top-left corner, and Draw's coordinates shrink to
    // match, e.g. a 300-wide image in a 512-wide texture.
    if ((reduction > 1 || (flags & kRepeat) != 0) &&
        (mImageWidth != mTextureWidth || mImageHeight != mTextureHeight))
    {
        image.ScaleTo(int32_t(mTextureWidth), int32_t(mTextureHeight));
        mImageWidth = mTextureWidth;
        mImageHeight = mTextureHeight;
    }
    if (alphaOnly)
        image.ConvertToAlpha();
    image.UploadTo(mTarget, internalFormat, mipmaps);
    if (!mipmaps && !nearest)
        image.RepeatEdgesInto(mTarget, int32_t(mTextureWidth), int32_t(mTextureHeight));
}

int32_t LGLTexture::FitProxySize(int32_t internalFormat, uint32_t format, uint32_t type)
{
    if (!IsLive())
        MakeName();
    glBindTexture(mTarget, mName);
    DrainGLErrors();
    int32_t reduction = 1;
    GLint tryFormat = internalFormat;
    if (mTextureWidth > 1)
    {
        // Each refused try halves both sides: a refused 4096 x 4096 becomes 2048 x 2048 with
        // reduction 2. This repeats until the driver accepts, until the reported size equals the
        // request, or until a side reaches 1.
        while (mTextureHeight > 1)
        {
            glTexImage2D(GL_PROXY_TEXTURE_2D, 0, tryFormat, GLsizei(mTextureWidth), GLsizei(mTextureHeight),
                         0, format, type, nullptr);
            const GLenum error = glGetError();
            GLint width = 0;
            GLint height = 0;
            glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            // Some drivers refuse a proxy without an error, by reporting a width of 0.
            if (error == GL_NO_ERROR && width != 0)
                break;
            glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            // Later tries use the format the driver reported.
            glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_COMPONENTS, &tryFormat);
            if (float(width) == mTextureWidth && float(height) == mTextureHeight)
                break;
            mTextureWidth /= 2;
            mTextureHeight /= 2;
            reduction *= 2;
            if (!(mTextureWidth > 1))
                break;
        }
    }
    DrainGLErrors();
    return reduction;
}

void LGLTexture::Draw(const GLQuadRect& source, const GLQuadRect& destination) const
{
    glEnable(mTarget);
    glBindTexture(mTarget, mName);
    // The factors cancel to x / mTextureWidth, so x = 300 in a 512-wide texture gives about 0.586.
    auto u = [this](float x) { return (x / mImageWidth) * (mImageWidth / mTextureWidth); };
    auto v = [this](float y) { return (y / mImageHeight) * (mImageHeight / mTextureHeight); };
    glBegin(GL_QUADS);
    glTexCoord2f(u(source.left), v(source.top));
    glVertex2f(destination.left, destination.top);
    glTexCoord2f(u(source.left), v(source.bottom));
    glVertex2f(destination.left, destination.bottom);
    glTexCoord2f(u(source.right), v(source.bottom));
    glVertex2f(destination.right, destination.bottom);
    glTexCoord2f(u(source.right), v(source.top));
    glVertex2f(destination.right, destination.top);
    glEnd();
    // Texturing ends switched off after every draw.
    glDisable(mTarget);
}

} // namespace Orb

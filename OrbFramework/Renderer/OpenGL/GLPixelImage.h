// A plain description of pixels in memory (borrowed or owned) that can be turned into 8-bit alpha,
// resampled and handed to the texture bound in the current GL context.
#pragma once

#include <cstdint>

namespace Orb
{

// The smallest power of two not below v, at most 16384; 0 for v <= 0.
int32_t NearestPowerOfTwo(int32_t v);

struct GLPixelImage
{
    GLPixelImage() = default;
    ~GLPixelImage() { Clear(); }
    GLPixelImage(const GLPixelImage&) = delete;
    GLPixelImage& operator=(const GLPixelImage&) = delete;

    // Frees owned data, then every field 0.
    void Clear();
    // Moves the other image's fields (and ownership) here; the other becomes empty without freeing.
    void TakeOver(GLPixelImage& other);
    // Describes data owned by someone else.
    void Set(const uint8_t* data, int32_t rowStride, int32_t bytesPerPixel, int32_t width, int32_t height,
             uint32_t format, uint32_t type);
    // An owned 8-bit alpha image from a 32-bit 0xAARRGGBB source: 0 for a zero pixel, else 255 minus
    // the pixel's luminance, so dark ink becomes opaque and white transparent.
    void ConvertFromARGB(int32_t width, int32_t height, const GLPixelImage& source);
    void ConvertToAlpha();
    // An owned copy of the source resampled to width x height (GLU; needs a current GL context).
    void ScaleFrom(int32_t width, int32_t height, const GLPixelImage& source);
    void ScaleTo(int32_t width, int32_t height);
    // Sends the pixels to the texture bound to the target: into its top-left part, or as a full
    // mipmap chain.
    void UploadTo(uint32_t target, int32_t internalFormat, bool mipmaps) const;
    // Copies the last column and the last row once more just right of and below the image, so that
    // linear filtering at the image's edges does not reach into the rest of a larger texture.
    void RepeatEdgesInto(uint32_t target, int32_t textureWidth, int32_t textureHeight) const;

    uint32_t format = 0;
    uint32_t type = 0;
    bool ownsData = false;
    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowStride = 0;
    int32_t bytesPerPixel = 0;
};

} // namespace Orb

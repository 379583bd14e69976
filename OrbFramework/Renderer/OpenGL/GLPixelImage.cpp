/*
 * Implements GLPixelImage's conversions and uploads. An image either borrows pixels (Set) or owns
 * a buffer it allocated (ConvertFromARGB, ScaleFrom), and Clear frees only owned buffers. The
 * in-place variants first move the image into a temporary with TakeOver, so the source survives
 * the Clear that starts each conversion. Every upload sets GL's unpack row length and alignment
 * from the image's stride, and the GL errors that follow are drained and dropped.
 */
#include "OrbFramework/Renderer/OpenGL/GLPixelImage.h"

#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"

#include <cstring>

namespace Orb
{

namespace
{

// The unpack alignment the rows need: 1 whenever the stride holds whole pixels.
GLint AlignmentAbove(int32_t remainder)
{
    // Returns the first power of two above the remainder: remainder 0 gives 1, and remainder 3
    // gives 4 (through 1, 2, 4).
    GLint alignment = 1;
    while (alignment <= remainder)
        alignment *= 2;
    return alignment;
}

void SetUnpackLayout(int32_t rowStride, int32_t bytesPerPixel)
{
    if (bytesPerPixel <= 0)
        return;
    // The row length counts whole pixels, so GL steps rows by the stride: a 1024-byte stride at 4
    // bytes per pixel gives 256.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowStride / bytesPerPixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, AlignmentAbove(rowStride % bytesPerPixel));
}

} // namespace

// Doubles b until it reaches v or the 16384 cap. Since b / 2 is then below v, only v <= 0 takes
// the b / 2 branch. For example, 5 gives 8, 40 gives 64, 20000 gives 16384 and 0 gives 0.
int32_t NearestPowerOfTwo(int32_t v)
{
    int32_t b = 1;
    while (b < v && b < 16384)
        b *= 2;
    return v < b - b / 2 ? b / 2 : b;
}

void GLPixelImage::Clear()
{
    // Data borrowed through Set is never deleted here.
    if (ownsData)
        delete[] data;
    format = 0;
    type = 0;
    ownsData = false;
    data = nullptr;
    width = 0;
    height = 0;
    rowStride = 0;
    bytesPerPixel = 0;
}

void GLPixelImage::TakeOver(GLPixelImage& other)
{
    Clear();
    format = other.format;
    type = other.type;
    ownsData = other.ownsData;
    data = other.data;
    width = other.width;
    height = other.height;
    rowStride = other.rowStride;
    bytesPerPixel = other.bytesPerPixel;
    // Detaching the pointer first lets other.Clear zero the fields without freeing what this image
    // now owns.
    other.ownsData = false;
    other.data = nullptr;
    other.Clear();
}

void GLPixelImage::Set(const uint8_t* newData, int32_t newRowStride, int32_t newBytesPerPixel,
                       int32_t newWidth, int32_t newHeight, uint32_t newFormat, uint32_t newType)
{
    Clear();
    // ownsData stays false from Clear, so neither Clear nor the destructor deletes the caller's
    // pixels.
    data = const_cast<uint8_t*>(newData);
    rowStride = newRowStride;
    bytesPerPixel = newBytesPerPixel;
    width = newWidth;
    height = newHeight;
    format = newFormat;
    type = newType;
}

void GLPixelImage::ConvertFromARGB(int32_t newWidth, int32_t newHeight, const GLPixelImage& source)
{
    Clear();
    if (newWidth < 0 || newHeight < 0)
        return;
    format = GL_ALPHA;
    type = GL_UNSIGNED_BYTE;
    bytesPerPixel = 1;
    width = newWidth;
    height = newHeight;
    // Rows are padded to 4 bytes: width 5 gives stride 8.
    rowStride = (newWidth + 3) & ~3;
    // The buffer is zero-filled, so a missing or non-32-bit source, and pixels outside the source,
    // come out fully transparent.
    data = new uint8_t[size_t(rowStride) * size_t(newHeight)]();
    ownsData = true;
    if (source.data == nullptr || source.bytesPerPixel != 4)
        return;
    for (int32_t i = 0; i < newHeight && i < source.height; ++i)
    {
        const uint8_t* row = source.data + size_t(i) * size_t(source.rowStride);
        for (int32_t j = 0; j < newWidth && j < source.width; ++j)
        {
            uint32_t p = 0;
            std::memcpy(&p, row + size_t(j) * 4, 4);
            uint8_t alpha = 0;
            // Only an all-zero pixel counts as empty; otherwise the alpha byte is ignored. Opaque
            // black 0xFF000000 gives 255, while pure red 0x00FF0000 gives luminance 76.5,
            // truncated to 76, so alpha 179.
            if (p != 0)
            {
                const double r = double((p >> 16) & 0xFF);
                const double g = double((p >> 8) & 0xFF);
                const double b = double(p & 0xFF);
                const double luminance = g * 0.59 + r * 0.3 + b * 0.11;
                alpha = uint8_t(255 - int32_t(luminance));
            }
            data[size_t(i) * size_t(rowStride) + size_t(j)] = alpha;
        }
    }
}

void GLPixelImage::ConvertToAlpha()
{
    GLPixelImage source;
    // Moving the pixels out first keeps them alive through the Clear at the start of
    // ConvertFromARGB.
    source.TakeOver(*this);
    ConvertFromARGB(source.width, source.height, source);
}

void GLPixelImage::ScaleFrom(int32_t newWidth, int32_t newHeight, const GLPixelImage& source)
{
    Clear();
    if (newWidth <= 0 || newHeight <= 0 || source.bytesPerPixel <= 0)
        return;
    format = source.format;
    type = source.type;
    bytesPerPixel = source.bytesPerPixel;
    width = newWidth;
    height = newHeight;
    // The stride is rounded to 4 bytes to match the pack alignment set below, which is how
    // gluScaleImage lays out its output rows.
    rowStride = (newWidth * bytesPerPixel + 3) & ~3;
    data = new uint8_t[size_t(rowStride) * size_t(newHeight)]();
    ownsData = true;
    SetUnpackLayout(source.rowStride, source.bytesPerPixel);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gluScaleImage(source.format, source.width, source.height, source.type, source.data, newWidth, newHeight,
                  type, data);
    // Errors are read and discarded, so the caller cannot tell a failed scale from a good one.
    DrainGLErrors();
}

void GLPixelImage::ScaleTo(int32_t newWidth, int32_t newHeight)
{
    GLPixelImage source;
    // As in ConvertToAlpha, the pixels must leave this image before ScaleFrom's Clear runs.
    source.TakeOver(*this);
    ScaleFrom(newWidth, newHeight, source);
}

void GLPixelImage::UploadTo(uint32_t target, int32_t internalFormat, bool mipmaps) const
{
    SetUnpackLayout(rowStride, bytesPerPixel);
    if (mipmaps)
        gluBuild2DMipmaps(target, internalFormat, width, height, format, type, data);
    else
        glTexSubImage2D(target, 0, 0, 0, width, height, format, type, data);
    DrainGLErrors();
}

void GLPixelImage::RepeatEdgesInto(uint32_t target, int32_t textureWidth, int32_t textureHeight) const
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    SetUnpackLayout(rowStride, bytesPerPixel);
    // For example, a 30 x 20 image in a 32 x 32 texture copies column 29 to x 30, row 19 to y 20,
    // and pixel (29, 19) to (30, 20).
    const bool column = width < textureWidth;
    const bool row = height < textureHeight;
    if (column)
    {
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, width - 1);
        glTexSubImage2D(target, 0, width, 0, 1, height, format, type, data);
    }
    if (row)
    {
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, height - 1);
        glTexSubImage2D(target, 0, 0, height, width, 1, format, type, data);
        if (column)
        {
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, width - 1);
            glTexSubImage2D(target, 0, width, height, 1, 1, format, type, data);
        }
    }
    // The skip settings are shared GL state, and leaving them set would offset every later upload.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    DrainGLErrors();
}

} // namespace Orb

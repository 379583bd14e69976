// The PNG decoder on arbitrary bytes: a truncated, oversized or foreign image must fail with a text, and
// an accepted one must be exactly as large as it says, within the limits.
#include "Platform/Graphics/PngDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::ArgbImage image;
    // Mutated chunks keep their old checksums: checked, nearly every input would stop there.
    Platform::PngDecodeOptions options;
    options.checkChecksums = false;
    const Platform::PngDecodeResult result =
        Platform::DecodePng(std::span<const uint8_t>(data, size), image, options);
    if (!result.ok)
    {
        if (result.error.empty() || !image.IsEmpty())
            std::abort();
        return 0;
    }
    if (image.IsEmpty() || uint32_t(image.GetWidth()) > Platform::kMaxPngDimension ||
        uint32_t(image.GetHeight()) > Platform::kMaxPngDimension ||
        uint64_t(image.GetWidth()) * uint64_t(image.GetHeight()) > Platform::kMaxPngPixels)
        std::abort();
    // Every pixel is readable: the last row is complete.
    volatile uint32_t last = image.GetPixel(image.GetWidth() - 1, image.GetHeight() - 1);
    (void)last;
    return 0;
}

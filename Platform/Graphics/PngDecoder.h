// PNG images from memory or a file, decoded with libpng into straight (not premultiplied) 32-bit ARGB,
// so that pixel reads and colour blends see the exact stored values. Every failure (not a PNG,
// truncated, corrupt, larger than the limit) is reported with a text; nothing is thrown.
#pragma once

#include "Platform/Graphics/ArgbImage.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform
{

struct PngDecodeResult
{
    bool ok = false;
    std::string error;
};

// Images wider or taller than this, or with more pixels than kMaxPngPixels, are refused before any
// pixel memory is taken: the images a skin holds are parts of a window, and no window is larger than
// a 4K screen. So is an image whose compressed data, as far as the input holds it, could not inflate
// to the pixels its header asks for.
inline constexpr uint32_t kMaxPngDimension = 4096;
inline constexpr uint64_t kMaxPngPixels = uint64_t(4096) * 4096;

struct PngDecodeOptions
{
    // Off only where damaged chunks should reach the decoding behind them (fuzzing): chunk CRCs and
    // the compressed stream's checksum are then not checked.
    bool checkChecksums = true;
};

PngDecodeResult DecodePng(std::span<const uint8_t> bytes, ArgbImage& image,
                          const PngDecodeOptions& options = {});
PngDecodeResult DecodePngFile(const std::string& path, ArgbImage& image);
// Writes an image as an 8-bit RGBA PNG (for checks by eye and generated fixtures).
PngDecodeResult EncodePngFile(const std::string& path, const ArgbImage& image);

} // namespace Platform

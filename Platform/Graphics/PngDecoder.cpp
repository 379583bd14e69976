#include "Platform/Graphics/PngDecoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Platform
{

namespace
{

// What the libpng callbacks share with the decoder. libpng reports errors by longjmp, so everything
// with a destructor lives here, in a frame above the one that calls setjmp.
struct ReadContext
{
    std::span<const uint8_t> bytes;
    size_t position = 0;
    ArgbImage* image = nullptr;
    std::string error;
    // The pixels are decoded here, not yet in the image: memory taken with new[] is not touched until
    // a row is decoded into it, so a damaged stream costs no more than what it decoded.
    std::unique_ptr<uint32_t[]> pixels;
    std::unique_ptr<png_bytep[]> rows;
};

// Calls visit(type, data) for each chunk from the first to IEND. False when one of them is cut short
// (or declares more than the format's 2^31 - 1 bytes): such a file is refused before libpng reads it,
// which would take memory for a chunk as long as its header claims before finding the data missing.
template <typename Visit> bool WalkChunks(std::span<const uint8_t> bytes, Visit&& visit)
{
    constexpr uint32_t kLongestChunk = 0x7FFFFFFF;
    for (size_t at = 8;;)
    {
        if (bytes.size() - at < 12)
            return false;
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        if (length > kLongestChunk || bytes.size() - at - 12 < length)
            return false;
        const std::span<const uint8_t> type = bytes.subspan(at + 4, 4);
        visit(type, bytes.subspan(at + 8, length));
        if (std::memcmp(type.data(), "IEND", 4) == 0)
            return true;
        at += 12 + size_t(length);
    }
}

// Whether the image data chunks inflate to at least the given number of bytes. The data is inflated
// through a small buffer and dropped: nothing of the image's size is taken before the data has shown
// that it can fill it. The stream's checksum is not looked at here.
bool ImageDataInflatesTo(std::span<const uint8_t> bytes, uint64_t needed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    uint8_t scratch[16384];
    uint64_t inflated = 0;
    int status = Z_OK;
    WalkChunks(bytes,
               [&](std::span<const uint8_t> type, std::span<const uint8_t> data)
               {
                   if (std::memcmp(type.data(), "IDAT", 4) != 0)
                       return;
                   stream.next_in = const_cast<Bytef*>(data.data());
                   stream.avail_in = uInt(data.size());
                   while (inflated < needed && status == Z_OK && stream.avail_in > 0)
                   {
                       stream.next_out = scratch;
                       stream.avail_out = sizeof scratch;
                       status = inflate(&stream, Z_NO_FLUSH);
                       inflated += sizeof scratch - stream.avail_out;
                       // No progress with input left: a stream that wants a dictionary, or a zlib fault.
                       if (status == Z_BUF_ERROR || status == Z_NEED_DICT)
                           status = Z_DATA_ERROR;
                   }
               });
    inflateEnd(&stream);
    return inflated >= needed;
}

// The filtered scan lines the image's header asks for (a filter byte and the packed pixels of each
// row, pass by pass when interlaced): what its compressed data must inflate to.
uint64_t FilteredDataBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel, bool interlaced)
{
    const auto lines = [&](uint32_t columns, uint32_t rows)
    { return columns == 0 ? 0 : uint64_t(rows) * (1 + (uint64_t(columns) * bitsPerPixel + 7) / 8); };
    if (!interlaced)
        return lines(width, height);
    static constexpr uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr uint32_t y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass)
        if (width > x0[pass] && height > y0[pass])
            total += lines((width - x0[pass] + dx[pass] - 1) / dx[pass],
                           (height - y0[pass] + dy[pass] - 1) / dy[pass]);
    return total;
}

// The error pointer of both the reader and the writer is the text that receives the message.
void OnError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message != nullptr ? message : "PNG error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep destination, size_t length)
{
    auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
    if (length > context->bytes.size() - context->position)
        png_error(png, "truncated PNG data");
    std::memcpy(destination, context->bytes.data() + context->position, length);
    context->position += length;
}

// Only plain data lives in this frame, so the longjmp of a libpng error skips no destructor.
bool ReadImage(png_structp png, png_infop info, ReadContext& context)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &context, &ReadBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > kMaxPngDimension || height > kMaxPngDimension ||
        uint64_t(width) * height > kMaxPngPixels)
    {
        context.error = "PNG image too large";
        return false;
    }
    const uint32_t bitsPerPixel = uint32_t(png_get_channels(png, info)) * png_get_bit_depth(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!ImageDataInflatesTo(context.bytes, FilteredDataBytes(width, height, bitsPerPixel, interlaced)))
    {
        context.error = "PNG image data damaged or too short for the image's size";
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // Every form to 8-bit B, G, R, A in memory: one little-endian 0xAARRGGBB word per pixel, alpha
    // straight as stored.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
    {
        context.error = "unexpected PNG row layout";
        return false;
    }
    context.pixels.reset(new uint32_t[size_t(width) * height]);
    context.rows.reset(new png_bytep[height]);
    for (png_uint_32 y = 0; y < height; ++y)
        context.rows[y] = reinterpret_cast<png_bytep>(context.pixels.get() + size_t(y) * width);
    png_read_image(png, context.rows.get());
    png_read_end(png, nullptr);
    *context.image = ArgbImage(int32_t(width), int32_t(height));
    std::memcpy(context.image->GetPixels(), context.pixels.get(), size_t(width) * height * 4);
    return true;
}

} // namespace

PngDecodeResult DecodePng(std::span<const uint8_t> bytes, ArgbImage& image, const PngDecodeOptions& options)
{
    PngDecodeResult result;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    {
        result.error = "not a PNG image";
        return result;
    }
    if (!WalkChunks(bytes, [](std::span<const uint8_t>, std::span<const uint8_t>) {}))
    {
        result.error = "PNG data cut short: a chunk runs past the end";
        return result;
    }
    ReadContext context;
    context.bytes = bytes;
    ArgbImage decoded;
    context.image = &decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context.error, &OnError, &OnWarning);
    if (png == nullptr)
    {
        result.error = "cannot start the PNG decoder";
        return result;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        result.error = "cannot start the PNG decoder";
        return result;
    }
    png_set_user_limits(png, kMaxPngDimension, kMaxPngDimension);
    // Ancillary chunks (text, profiles) are not needed; a hostile file must not make us hold them.
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    if (!options.checkChecksums)
    {
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    result.ok = ReadImage(png, info, context);
    png_destroy_read_struct(&png, &info, nullptr);
    if (result.ok)
        image = std::move(decoded);
    else
        result.error = context.error.empty() ? "PNG decode failed" : context.error;
    return result;
}

PngDecodeResult DecodePngFile(const std::string& path, ArgbImage& image)
{
    PngDecodeResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
    {
        result.error = "cannot open " + path;
        return result;
    }
    std::string bytes;
    char buffer[65536];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    {
        bytes.append(buffer, read);
        // Far beyond what the largest accepted image can take compressed or not.
        if (bytes.size() > size_t(kMaxPngPixels) * 4 + (1u << 20))
        {
            result.error = "PNG file too large";
            return result;
        }
    }
    if (std::ferror(file.get()))
    {
        result.error = "cannot read " + path;
        return result;
    }
    return DecodePng(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                     image);
}

namespace
{

struct WriteContext
{
    std::string error;
    std::unique_ptr<png_bytep[]> rows;
};

bool WriteImage(png_structp png, png_infop info, FILE* file, const ArgbImage& image, WriteContext& context)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    context.rows.reset(new png_bytep[size_t(image.GetHeight())]);
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        context.rows[size_t(y)] = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(image.GetRow(y)));
    png_write_image(png, context.rows.get());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

PngDecodeResult EncodePngFile(const std::string& path, const ArgbImage& image)
{
    PngDecodeResult result;
    if (image.IsEmpty())
    {
        result.error = "empty image";
        return result;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
    {
        result.error = "cannot create " + path;
        return result;
    }
    WriteContext context;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context.error, &OnError, &OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        result.error = "cannot start the PNG encoder";
        return result;
    }
    result.ok = WriteImage(png, info, file.get(), image, context);
    png_destroy_write_struct(&png, &info);
    if (!result.ok)
        result.error = context.error;
    return result;
}

} // namespace Platform

/*
 * Checks that DecodePng turns embedded PNG fixtures of each colour type, plain or interlaced, into
 * straight ARGB pixels. It also checks that bad or oversized input fails with a text and leaves
 * the target image as it was. Memory use is measured by the calling thread's page faults before
 * and after a decode: a header that claims too much, or data that cannot fill the image, must fail
 * before the pixel memory is touched. Further tests cover the checksum option, a file round trip
 * through EncodePngFile and DecodePngFile, and the clamping of ArgbImage::CopyArea.
 */
#include "Platform/Graphics/PngDecoder.h"
#include "Platform/Resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Copies the embedded resource into a vector that the tests can then damage or cut.
std::vector<uint8_t> Fixture(const char* name)
{
    const std::span<const uint8_t> bytes = Platform::FindResource("GDIPLUS", name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A copy of a PNG whose header says width x height, with the header's checksum made right.
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t width, uint32_t height)
{
    // After the 8-byte signature come the IHDR chunk's length at bytes 8 to 11 and its type at 12
    // to 15. Width and height follow as big-endian 32-bit values at bytes 16 and 20; at i = 0 the
    // shift takes bits 24 to 31.
    for (int i = 0; i < 4; ++i)
    {
        png[size_t(16 + i)] = uint8_t(width >> (24 - 8 * i));
        png[size_t(20 + i)] = uint8_t(height >> (24 - 8 * i));
    }
    // CRC-32 of the chunk type and data (bytes 12 to 28).
    uint32_t crc = 0xFFFFFFFF;
    // The type and the 13 data bytes make 17 bytes, 12 to 28 inclusive. The checksum goes right
    // after them, at bytes 29 to 32.
    for (size_t i = 12; i < 29; ++i)
    {
        crc ^= png[i];
        // (0u - (crc & 1)) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for set bits, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    // CRC-32 inverts the register both at the start and at the end.
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        png[size_t(29 + i)] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// Counts minor and major faults of the calling thread only, so other threads of the test runner do
// not disturb the differences taken around a decode. RUSAGE_THREAD is specific to Linux.
long ThreadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The sheet fixture's pixels, straight ARGB (see data/make_fixtures.py).
uint32_t SheetPixel(int x, int y)
{
    // Columns 0 to 3 are opaque and 4 to 7 carry alpha 128. For example, (2, 1) gives 0xFF3C3CC3:
    // red 60, green 60, blue 195.
    const uint32_t alpha = x < 4 ? 255 : 128;
    return alpha << 24 | uint32_t(x * 30) << 16 | uint32_t(y * 60) << 8 | uint32_t(255 - x * 30);
}

} // namespace

TEST(PngDecoder, EveryColourTypeBecomesStraightArgb)
{
    struct Case
    {
        const char* name;
        int32_t width;
        int32_t height;
        std::vector<uint32_t> pixels;
    };
    // The decoder keeps straight colours: a pixel with zero alpha, such as 0x00C8C8C8, still holds
    // its grey, unlike an ImageSurface.
    const std::vector<Case> cases = {
        {"GRAY_PNG", 2, 2, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"GRAY_ALPHA_PNG", 2, 1, {0x64323232, 0x00C8C8C8}},
        {"PALETTE_PNG", 3, 1, {0x40FF0000, 0xFF00FF00, 0xFF0000FF}},
        // Sixteen bits per channel keep the high byte.
        {"RGB16_PNG", 2, 1, {0xFF12FF00, 0xFF807FFF}},
    };
    for (const Case& c : cases)
    {
        Platform::ArgbImage image;
        const Platform::PngDecodeResult result = Platform::DecodePng(Fixture(c.name), image);
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
        ASSERT_EQ(image.GetWidth(), c.width) << c.name;
        ASSERT_EQ(image.GetHeight(), c.height) << c.name;
        // Index i is row-major: x = i % width and y = i / width.
        for (int32_t i = 0; i < c.width * c.height; ++i)
            EXPECT_EQ(image.GetPixel(i % c.width, i / c.width), c.pixels[size_t(i)])
                << c.name << " pixel " << i;
    }
}

TEST(PngDecoder, PlainAndInterlacedSheetsGiveTheSamePixels)
{
    // Both fixtures are compared against the same SheetPixel formula, so the interlaced passes
    // must reassemble into exactly the plain layout.
    for (const char* name : {"SHEET_PNG", "SHEET_INTERLACED_PNG"})
    {
        Platform::ArgbImage image;
        ASSERT_TRUE(Platform::DecodePng(Fixture(name), image).ok) << name;
        ASSERT_EQ(image.GetWidth(), 8);
        ASSERT_EQ(image.GetHeight(), 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(image.GetPixel(x, y), SheetPixel(x, y)) << name << " " << x << "," << y;
    }
}

TEST(PngDecoder, BadInputFailsWithATextAndLeavesTheImage)
{
    const std::vector<uint8_t> sheet = Fixture("SHEET_PNG");
    std::vector<uint8_t> corrupt = sheet;
    // The checksums stay on, so the damage may be caught either by the chunk checksum or by the
    // inflater. Either way the decode must fail.
    corrupt[corrupt.size() / 2 + 10] ^= 0xFF; // inside the compressed data
    const std::vector<uint8_t> black = Fixture("BLACK_4096_PNG");
    // Keeps the first half of the largest fixture, so the data stops partway through a chunk.
    std::vector<uint8_t> blackCut(black.begin(), black.begin() + std::ptrdiff_t(black.size() / 2));
    // After the header chunk: a text chunk of 0x7A7A7A7A bytes, of which 20 are there.
    std::vector<uint8_t> longText(sheet.begin(), sheet.begin() + 33);
    for (const char* part : {"\x7A\x7A\x7A\x7AtEXt", "zzzzzzzzzzzzzzzzzzzz"})
        longText.insert(longText.end(), part, part + std::strlen(part));
    const char* const kTooShort = "PNG image data damaged or too short for the image's size";
    const char* const kCutShort = "PNG data cut short: a chunk runs past the end";
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // When set: refused with this text before any memory for its pixels or chunks is taken (a
        // 4096 x 4096 image takes 16384 pages).
        const char* refusedUnread = nullptr;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"signature only", std::vector<uint8_t>(sheet.begin(), sheet.begin() + 8)},
        {"truncated in the header", std::vector<uint8_t>(sheet.begin(), sheet.begin() + 20)},
        {"truncated in the data", std::vector<uint8_t>(sheet.begin(), sheet.end() - 20)},
        {"corrupt data", corrupt},
        // Refused by its header before decoding.
        {"100000 x 100000", WithSize(sheet, 100000, 100000)},
        {"wider than the limit", WithSize(sheet, Platform::kMaxPngDimension + 1, 1)},
        {"more pixels than the limit",
         WithSize(black, Platform::kMaxPngDimension, Platform::kMaxPngDimension + 1)},
        // Within the limits, but the compressed data present could not fill the image.
        {"the sheet's data for 4096 x 4096", WithSize(sheet, 4096, 4096), kTooShort},
        {"half of the largest image's data", blackCut, kCutShort},
        {"a text chunk that claims 2 GB", longText, kCutShort},
    };
    for (const auto& c : cases)
    {
        // A 1 x 1 image holding a marked value shows whether a failed decode wrote to it.
        Platform::ArgbImage image(1, 1, 0x12345678);
        const long faults = ThreadPageFaults();
        const Platform::PngDecodeResult result = Platform::DecodePng(c.bytes, image);
        EXPECT_FALSE(result.ok) << c.what;
        if (c.refusedUnread != nullptr)
        {
            // A 4096 x 4096 ARGB image is 64 MiB, or 16384 pages of 4 KiB. Fewer than 1024 faults
            // means neither the pixels nor the claimed chunk were allocated and touched.
            EXPECT_LT(ThreadPageFaults() - faults, 1024) << c.what;
            EXPECT_EQ(result.error, c.refusedUnread) << c.what;
        }
        // Every failure carries a text, including the cases without an exact text to match.
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_EQ(image.GetPixel(0, 0), 0x12345678u) << c.what << ": a failed decode leaves the image";
    }
}

// The largest image decodes; damaged, it fails without having touched the memory its pixels would take.
TEST(PngDecoder, ADamagedImageTouchesNoMoreMemoryThanItDecoded)
{
    const std::vector<uint8_t> black = Fixture("BLACK_4096_PNG");
    Platform::ArgbImage image;
    long faults = ThreadPageFaults();
    const Platform::PngDecodeResult intact = Platform::DecodePng(black, image);
    // The fault count of the intact decode is the baseline for the damaged ones below.
    const long intactFaults = ThreadPageFaults() - faults;
    ASSERT_TRUE(intact.ok) << intact.error;
    ASSERT_EQ(image.GetWidth(), 4096);
    ASSERT_EQ(image.GetHeight(), 4096);
    EXPECT_EQ(image.GetPixel(4095, 4095), 0xFF000000u);
    // Resetting to an empty image lets each damaged case check that it is still empty afterwards.
    image = Platform::ArgbImage();

    std::vector<uint8_t> badHeader = black;
    // 33 skips to the chunk after the header, and 8 more skips that chunk's length and type. This
    // relies on the image data chunk coming straight after the header in this fixture.
    badHeader[33 + 8] ^= 0xFF; // the first byte of the compressed stream, in the image data chunk
    // With checksums off, the damaged byte is not stopped by the chunk checksum and reaches the
    // inflater itself.
    Platform::PngDecodeOptions unchecked;
    unchecked.checkChecksums = false;
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        Platform::PngDecodeOptions options;
    } cases[] = {
        {"a damaged stream", badHeader, {}},
        {"a damaged stream, checksums off", badHeader, unchecked},
        // Its data inflates whole; the first row's filter fails the decoding.
        {"a filter type that does not exist", Fixture("BAD_FILTER_4096_PNG"), {}},
    };
    for (const auto& c : cases)
    {
        faults = ThreadPageFaults();
        const Platform::PngDecodeResult result = Platform::DecodePng(c.bytes, image, c.options);
        const long damagedFaults = ThreadPageFaults() - faults;
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(image.IsEmpty()) << c.what;
        // Failing early must cost under a quarter of the intact decode's faults.
        EXPECT_LT(damagedFaults, intactFaults / 4)
            << c.what << ": a decoding that fails at once took the pages of the whole image";
    }
}

// A chunk whose checksum does not match is refused, unless checksums are turned off (fuzzing): then
// the chunk is decoded as it stands.
TEST(PngDecoder, ChecksumsAreCheckedUnlessTurnedOff)
{
    const std::vector<uint8_t> sheet = Fixture("SHEET_PNG");
    Platform::ArgbImage intact;
    ASSERT_TRUE(Platform::DecodePng(sheet, intact).ok);
    std::vector<uint8_t> badCrc = sheet;
    // Byte 29 is the first byte of the header chunk's checksum, as WithSize places it.
    badCrc[29] ^= 0x5A; // the header chunk's checksum
    Platform::PngDecodeOptions unchecked;
    unchecked.checkChecksums = false;
    for (const auto& [options, decodes] :
         {std::pair{Platform::PngDecodeOptions{}, false}, std::pair{unchecked, true}})
    {
        Platform::ArgbImage image;
        EXPECT_EQ(Platform::DecodePng(badCrc, image, options).ok, decodes);
        if (!decodes)
            continue;
        // Only the unchecked decode gets here. It must match the intact decode pixel for pixel,
        // since only the checksum byte differs.
        ASSERT_EQ(image.GetWidth(), intact.GetWidth());
        for (int y = 0; y < intact.GetHeight(); ++y)
            for (int x = 0; x < intact.GetWidth(); ++x)
                EXPECT_EQ(image.GetPixel(x, y), intact.GetPixel(x, y)) << x << "," << y;
    }
}

TEST(PngDecoder, FilesRoundTripAndMissingFilesFail)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orb-png-test";
    std::filesystem::create_directories(folder);
    // The space in the file name checks that paths are passed through unchanged.
    const std::string path = (folder / "round trip.png").string();
    Platform::ArgbImage original(3, 2);
    // The values include zero alpha with a colour and 0x7F alpha. Straight storage must keep the
    // colour channels of both exactly.
    const uint32_t pixels[] = {0xFF000000, 0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x7F123456, 0xFFFFFFFF};
    for (int i = 0; i < 6; ++i)
        original.SetPixel(i % 3, i / 3, pixels[i]);
    ASSERT_TRUE(Platform::EncodePngFile(path, original).ok);

    Platform::ArgbImage read;
    const Platform::PngDecodeResult result = Platform::DecodePngFile(path, read);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(read.GetWidth(), 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read.GetPixel(i % 3, i / 3), pixels[i]) << "straight alpha keeps every channel exactly";

    // A missing file and a folder must both fail rather than decode.
    EXPECT_FALSE(Platform::DecodePngFile((folder / "missing.png").string(), read).ok);
    EXPECT_FALSE(Platform::DecodePngFile(folder.string(), read).ok) << "a folder is not an image";
    std::filesystem::remove_all(folder);
}

TEST(ArgbImage, AreaCopiesAreClampedToTheImage)
{
    Platform::ArgbImage image(4, 3);
    // Each value is y * 10 + x, so a copied pixel tells where it came from: (1, 1) of a copy taken
    // at (1, 1) is source (2, 2), which holds 22.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetPixel(x, y, uint32_t(y * 10 + x));
    const Platform::ArgbImage inside = image.CopyArea(1, 1, 2, 2);
    ASSERT_EQ(inside.GetWidth(), 2);
    EXPECT_EQ(inside.GetPixel(1, 1), 22u);
    // The request covers x from -2 to 7 and y from 2 to 11. It clamps to x 0..3 and y 2, giving 4
    // x 1, and (3, 0) of the copy is source (3, 2), which holds 23.
    const Platform::ArgbImage overlapping = image.CopyArea(-2, 2, 10, 10);
    EXPECT_EQ(overlapping.GetWidth(), 4);
    EXPECT_EQ(overlapping.GetHeight(), 1);
    EXPECT_EQ(overlapping.GetPixel(3, 0), 23u);
    // A copy starting at the right edge, or one with a negative width, is empty.
    EXPECT_TRUE(image.CopyArea(4, 0, 2, 2).IsEmpty());
    EXPECT_TRUE(image.CopyArea(0, 0, -1, 2).IsEmpty());
    // Reads and writes outside change and reveal nothing.
    image.SetPixel(-1, 0, 7);
    image.SetPixel(4, 0, 7);
    EXPECT_EQ(image.GetPixel(-1, 0), 0u);
    EXPECT_EQ(image.GetPixel(0, 3), 0u);
}

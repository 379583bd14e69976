#include "Platform/Graphics/PngDecoder.h"
#include "Platform/Resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> Fixture(const char* name)
{
    const std::span<const uint8_t> bytes = Platform::FindResource("GDIPLUS", name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The sheet fixture's pixels, straight ARGB (see data/make_fixtures.py).
uint32_t SheetPixel(int x, int y)
{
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
        for (int32_t i = 0; i < c.width * c.height; ++i)
            EXPECT_EQ(image.GetPixel(i % c.width, i / c.width), c.pixels[size_t(i)])
                << c.name << " pixel " << i;
    }
}

TEST(PngDecoder, PlainAndInterlacedSheetsGiveTheSamePixels)
{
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
    corrupt[corrupt.size() / 2 + 10] ^= 0xFF; // inside the compressed data
    // An IHDR claiming 100000 x 100000 pixels, with a correct checksum, must be refused before decoding.
    std::vector<uint8_t> huge = sheet;
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
    const uint32_t crc = [&]
    {
        // CRC-32 of the chunk type and data (bytes 12 to 28).
        uint32_t c = 0xFFFFFFFF;
        for (size_t i = 12; i < 29; ++i)
        {
            c ^= huge[i];
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
        return ~c;
    }();
    huge[29] = uint8_t(crc >> 24), huge[30] = uint8_t(crc >> 16), huge[31] = uint8_t(crc >> 8),
    huge[32] = uint8_t(crc);

    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"signature only", std::vector<uint8_t>(sheet.begin(), sheet.begin() + 8)},
        {"truncated in the header", std::vector<uint8_t>(sheet.begin(), sheet.begin() + 20)},
        {"truncated in the data", std::vector<uint8_t>(sheet.begin(), sheet.end() - 20)},
        {"corrupt data", corrupt},
        {"too large", huge},
    };
    for (const auto& c : cases)
    {
        Platform::ArgbImage image(1, 1, 0x12345678);
        const Platform::PngDecodeResult result = Platform::DecodePng(c.bytes, image);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_EQ(image.GetPixel(0, 0), 0x12345678u) << c.what << ": a failed decode leaves the image";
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
    const std::string path = (folder / "round trip.png").string();
    Platform::ArgbImage original(3, 2);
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

    EXPECT_FALSE(Platform::DecodePngFile((folder / "missing.png").string(), read).ok);
    EXPECT_FALSE(Platform::DecodePngFile(folder.string(), read).ok) << "a folder is not an image";
    std::filesystem::remove_all(folder);
}

TEST(ArgbImage, AreaCopiesAreClampedToTheImage)
{
    Platform::ArgbImage image(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetPixel(x, y, uint32_t(y * 10 + x));
    const Platform::ArgbImage inside = image.CopyArea(1, 1, 2, 2);
    ASSERT_EQ(inside.GetWidth(), 2);
    EXPECT_EQ(inside.GetPixel(1, 1), 22u);
    const Platform::ArgbImage overlapping = image.CopyArea(-2, 2, 10, 10);
    EXPECT_EQ(overlapping.GetWidth(), 4);
    EXPECT_EQ(overlapping.GetHeight(), 1);
    EXPECT_EQ(overlapping.GetPixel(3, 0), 23u);
    EXPECT_TRUE(image.CopyArea(4, 0, 2, 2).IsEmpty());
    EXPECT_TRUE(image.CopyArea(0, 0, -1, 2).IsEmpty());
    // Reads and writes outside change and reveal nothing.
    image.SetPixel(-1, 0, 7);
    image.SetPixel(4, 0, 7);
    EXPECT_EQ(image.GetPixel(-1, 0), 0u);
    EXPECT_EQ(image.GetPixel(0, 3), 0u);
}

/*
 * Exercises the bitmap class around shared loading, sub-bitmaps, colorizing and pixel locking.
 * LoadShared keeps one bitmap per resource or file key in a process-wide table, counted by
 * GetSharedCount. An entry lasts while any outside reference holds it, including a sub-bitmap's.
 * Sub-bitmaps are clamped areas that point at the root sheet, so pixel reads, colorizing, handles
 * and locked data resolve to the root's pixels. The colour helpers throw runtime_error or
 * domain_error with text naming the failing function and kPath.
 */
#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/Renderer/Support/ThrowText.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LBitmapData.h"
#include "Platform/Graphics/PngDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using Orb::LBitmap;
using Orb::LColorizer;
using Orb::PointI;
using Orb::RCPtr;
using Orb::RectI;
using Orb::RGBAColor;

namespace
{

// Source location that thrown messages from the bitmap class are expected to carry.
constexpr const char* kPath = "OrbFramework/Utilities/Graphics/Bitmap";

// The sheet fixture (embedded as SHEET_PNG): 8 x 4, straight ARGB, see tests/Platform/Graphics/data.
uint32_t SheetPixel(int x, int y)
{
    // Columns 0 to 3 are opaque and columns 4 to 7 have alpha 128. Red grows by 30 per column,
    // green by 60 per row, and blue falls by 30 per column. At (5, 2): alpha 128, red 150, green
    // 120, blue 105.
    const uint32_t alpha = x < 4 ? 255 : 128;
    return alpha << 24 | uint32_t(x * 30) << 16 | uint32_t(y * 60) << 8 | uint32_t(255 - x * 30);
}

RCPtr<LColorizer> Solid(const RGBAColor& color)
{
    // Wraps a colour in a solid colorizer so the colorizing tests need only a tint.
    return LColorizer::Create(u"tint", LColorizer::kSolid, color, RGBAColor());
}

} // namespace

TEST(LBitmap, ResourcesAreSharedByNameInAnyLetterCase)
{
    const uint32_t before = LBitmap::GetSharedCount();
    RCPtr<LBitmap> first = LBitmap::LoadShared(u"::sheet.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetArea(), RectI(0, 0, 8, 4));
    EXPECT_EQ(first->GetPixelARGB(5, 2), SheetPixel(5, 2));
    // Resource names match without case, so a second spelling returns the same object and adds no
    // entry.
    RCPtr<LBitmap> second = LBitmap::LoadShared(u"::SHEET.PNG");
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(LBitmap::GetSharedCount(), before + 1);

    // A part cut from it keeps the sheet alive and listed.
    RCPtr<LBitmap> part = first->CreateSubBitmap(1, 1, 2, 2);
    // Dropping both named references leaves only the sub-bitmap, which still holds the sheet
    // through its parent.
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(LBitmap::GetSharedCount(), before + 1);
    part = nullptr;
    EXPECT_EQ(LBitmap::GetSharedCount(), before) << "the last outside reference took the entry with it";

    // Loading again after the entry went away decodes the resource anew and lists it once more.
    const RCPtr<LBitmap> third = LBitmap::LoadShared(u"::Sheet.png");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetPixelARGB(0, 0), SheetPixel(0, 0));
    EXPECT_EQ(LBitmap::GetSharedCount(), before + 1);
}

TEST(LBitmap, MissingOrBrokenSourcesGiveNoBitmap)
{
    const uint32_t before = LBitmap::GetSharedCount();
    // A missing resource, a bare "::" prefix, a missing file and an empty name each give null and
    // leave the table size unchanged.
    for (const char16_t* name : {u"::missing.png", u"::", u"/no/such/file.png", u""})
        EXPECT_FALSE(LBitmap::LoadShared(name)) << Orb::WString(name).ToUTF8().GetData();
    EXPECT_EQ(LBitmap::GetSharedCount(), before);

    // A direct load never throws: no pixels, zero area.
    const RCPtr<LBitmap> failed(new LBitmap(u"::missing.png", u""));
    EXPECT_FALSE(failed->HasPixels());
    EXPECT_EQ(failed->GetArea(), RectI());
    EXPECT_EQ(failed->GetPixel(0, 0), RGBAColor());
    EXPECT_FALSE(failed->GetBitmapData());
}

TEST(LBitmap, FilesAreKeyedByTheirCanonicalPathCaseSensitively)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orb-bitmap-test";
    std::filesystem::create_directories(folder / "sub");
    Platform::ArgbImage lower(1, 1, 0xFF112233);
    Platform::ArgbImage upper(1, 1, 0xFF445566);
    ASSERT_TRUE(Platform::EncodePngFile((folder / "a.png").string(), lower).ok);
    ASSERT_TRUE(Platform::EncodePngFile((folder / "A.png").string(), upper).ok);

    const Orb::WString path((folder / "a.png").string().c_str());
    // The sub/.. spelling resolves to the same file, which is why sub is created above. Since the
    // key is the canonical path, both loads share one object.
    const Orb::WString roundabout((folder / "sub" / ".." / "a.png").string().c_str());
    const Orb::WString capital((folder / "A.png").string().c_str());
    const RCPtr<LBitmap> a = LBitmap::LoadShared(path);
    const RCPtr<LBitmap> again = LBitmap::LoadShared(roundabout);
    const RCPtr<LBitmap> other = LBitmap::LoadShared(capital);
    ASSERT_TRUE(a);
    ASSERT_TRUE(other);
    EXPECT_EQ(a.Get(), again.Get()) << "two spellings of one file share it";
    EXPECT_NE(a.Get(), other.Get()) << "a.png and A.png are two images";
    EXPECT_EQ(a->GetPixelARGB(0, 0), 0xFF112233u);
    EXPECT_EQ(other->GetPixelARGB(0, 0), 0xFF445566u);
    // GetSharedKey computes the table key from a path without loading, and it matches the key the
    // loaded bitmap keeps.
    EXPECT_EQ(a->GetCacheKey(), LBitmap::GetSharedKey(path));
    std::filesystem::remove_all(folder);
}

TEST(LBitmap, SubBitmapsPointAtTheRootAndStayInsideTheSheet)
{
    const RCPtr<LBitmap> sheet = LBitmap::LoadShared(u"::sheet.png");
    ASSERT_TRUE(sheet);
    // Offsets are relative to the bitmap asked. Part starts at (2, 1), so inner at (1, 1) of part
    // is (3, 2) of the sheet, and inner's parent is the sheet itself rather than part.
    const RCPtr<LBitmap> part = sheet->CreateSubBitmap(2, 1, 4, 3);
    const RCPtr<LBitmap> inner = part->CreateSubBitmap(1, 1, 2, 2);
    EXPECT_EQ(inner->GetArea(), RectI(3, 2, 2, 2));
    EXPECT_EQ(inner->GetParent().Get(), sheet.Get());
    EXPECT_EQ(inner->GetPixelARGB(0, 0), SheetPixel(3, 2));
    // Local (1, 1) of inner is sheet (4, 3), where red is 120, so the float channel is 120/255.
    const RGBAColor pixel = inner->GetPixel(1, 1);
    EXPECT_EQ(pixel.ToARGB(), SheetPixel(4, 3));
    EXPECT_EQ(pixel.red, 120.0f / 255.0f) << "each byte divided by 255";

    EXPECT_EQ(LBitmap::GetHandle(*inner), LBitmap::GetHandle(*sheet)) << "one sheet, one cache key";
    // The handle is the root's pixel image address, so every sub-bitmap of a sheet shares it; a
    // bitmap without pixels gives 0.
    EXPECT_EQ(LBitmap::GetHandle(*inner), reinterpret_cast<uintptr_t>(sheet->GetPixelImage()));
    EXPECT_EQ(LBitmap::GetHandle(LBitmap()), 0u);

    const RCPtr<LBitmap> whole = part->CreateSubBitmap(5, 5, 0, 3);
    EXPECT_EQ(whole->GetArea(), part->GetArea())
        << "no width: the whole area of the bitmap asked, at offset 0";

    struct Case
    {
        RectI asked;
        RectI area;
    };
    // The asked rectangle is clipped to the 8 x 4 sheet. {6, 2, 10, 10} keeps columns 6..7 and
    // rows 2..3. {-3, -3, 5, 5} ends at 2 on each axis. An origin past the sheet is pulled to the
    // far corner (8, 4) with zero size, and origins near INT32_MAX do not wrap back inside.
    const Case cases[] = {
        {{6, 2, 10, 10}, {6, 2, 2, 2}},
        {{-3, -3, 5, 5}, {0, 0, 2, 2}},
        {{20, 20, 4, 4}, {8, 4, 0, 0}},
        {{2147483600, 2147483600, 2000, 2000}, {8, 4, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const RCPtr<LBitmap> clamped =
            sheet->CreateSubBitmap(c.asked.x, c.asked.y, c.asked.width, c.asked.height);
        EXPECT_EQ(clamped->GetArea(), c.area) << c.asked.x << "," << c.asked.y;
    }
    EXPECT_EQ(sheet->GetPixel(8, 0), RGBAColor()) << "outside the sheet: all zeros";
    // Local (-4, -3) of inner is sheet (-1, -1), which lies outside the sheet, so the packed value
    // is 0.
    EXPECT_EQ(inner->GetPixelARGB(-4, -3), 0u);
}

TEST(LBitmap, ColorizerBlendsTowardsTheColourAndKeepsAlpha)
{
    // At half strength towards opaque red, alpha 0xC8 stays, red moves from 0x00 halfway up to
    // 0x80, and blue moves from 0xFF halfway down to 0x80.
    const RCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap({3, 2}, RGBAColor::FromARGB(0xC80000FF));
    LBitmap::ApplyColorizer(bitmap, Solid(RGBAColor(1, 0, 0, 1)), 0.5f);
    EXPECT_EQ(bitmap->GetPixelARGB(2, 1), 0xC8800080u);

    struct Case
    {
        uint32_t pixel;
        RGBAColor tint;
        float modulation;
        uint32_t expected;
    };
    // At 0.25 towards black, 0xFF becomes 0xFF x 0.75 = 191.25, which is 0xBF. A tint with alpha 0
    // leaves the pixel unchanged. Modulation -1 pushes away from black: 0x80 becomes 0x100 and
    // clamps to 0xFF.
    const Case cases[] = {
        {0xFF000000, RGBAColor(1, 1, 1, 1), 1.0f, 0xFFFFFFFF},
        {0x80FFFFFF, RGBAColor(0, 0, 0, 1), 0.25f, 0x80BFBFBF},
        {0x00102030, RGBAColor(1, 1, 1, 0), 1.0f, 0x00102030},
        // Out-of-range colours or modulations saturate instead of wrapping around.
        {0xFF808080, RGBAColor(2, -1, 1, 1), 1.0f, 0xFFFF00FF},
        {0xFF808080, RGBAColor(0, 0, 0, 1), -1.0f, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        const RCPtr<LBitmap> one = LBitmap::CreateFilledBitmap({1, 1}, RGBAColor::FromARGB(c.pixel));
        LBitmap::ApplyColorizer(one, Solid(c.tint), c.modulation);
        EXPECT_EQ(one->GetPixelARGB(0, 0), c.expected) << std::hex << c.pixel;
    }
}

TEST(LBitmap, ColorizerTouchesOnlyTheAreaAndSkipsBitmapsWithoutPixels)
{
    const RCPtr<LBitmap> sheet = LBitmap::CreateFilledBitmap({4, 4}, RGBAColor::FromARGB(0xFF000000));
    // Colorizing a sub-bitmap writes into the root sheet, but only inside the sub-bitmap's 2 x 2
    // area starting at (1, 1).
    LBitmap::ApplyColorizer(sheet->CreateSubBitmap(1, 1, 2, 2), Solid(RGBAColor(1, 1, 1, 1)), 1.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(sheet->GetPixelARGB(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    const RCPtr<LBitmap> empty(new LBitmap());
    LBitmap::ApplyColorizer(empty, Solid(RGBAColor(1, 1, 1, 1)), 1.0f);
    // Neither a bitmap without pixels nor a clamped sub-bitmap of it throws; both calls change
    // nothing.
    LBitmap::ApplyColorizer(empty->CreateSubBitmap(0, 0, 5, 5), Solid(RGBAColor(1, 1, 1, 1)), 1.0f);
    EXPECT_FALSE(empty->HasPixels());
}

TEST(LBitmap, ColourOperationsRefuseWhatTheyCannotMake)
{
    const RCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap({2, 2}, RGBAColor(0, 0, 0, 1));
    const RCPtr<LColorizer> gradient =
        LColorizer::Create(u"g", LColorizer::kLinearGradient, RGBAColor(1, 0, 0, 1), RGBAColor(0, 0, 1, 1));
    const auto runtime = [](auto call) { return OrbTest::ThrownText<std::runtime_error>(call); };
    const auto domain = [](auto call) { return OrbTest::ThrownText<std::domain_error>(call); };
    EXPECT_TRUE(
        OrbTest::HasThrowText(runtime([&] { LBitmap::ApplyColorizer(nullptr, Solid(RGBAColor()), 1); }),
                              "Runtime Error", "", "Orb::LBitmap::ApplyColorizer", kPath));
    EXPECT_TRUE(OrbTest::HasThrowText(runtime([&] { LBitmap::ApplyColorizer(bitmap, nullptr, 1); }),
                                      "Runtime Error", "", "Orb::LBitmap::ApplyColorizer", kPath));
    // A gradient colorizer applied in place fails inside CreateGradientFilledBitmap, so the
    // message names that function rather than ApplyColorizer.
    EXPECT_TRUE(OrbTest::HasThrowText(domain([&] { LBitmap::ApplyColorizer(bitmap, gradient, 1); }),
                                      "Domain Error", "", "Orb::LBitmap::CreateGradientFilledBitmap", kPath));
    // Passing the target bitmap again as the fourth argument is refused by ApplyColorizer itself.
    EXPECT_TRUE(OrbTest::HasThrowText(domain([&] { LBitmap::ApplyColorizer(bitmap, gradient, 1, bitmap); }),
                                      "Domain Error", "", "Orb::LBitmap::ApplyColorizer", kPath));
    EXPECT_TRUE(OrbTest::HasThrowText(runtime(
                                          [&] {
                                              // A zero width is refused here, and a negative
                                              // height is refused in the next check.
                                              LBitmap::CreateColorizedBitmap(Solid(RGBAColor()), 1, {0, 10});
                                          }),
                                      "Runtime Error", "", "Orb::LBitmap::CreateColorizedBitmap", kPath));
    EXPECT_TRUE(OrbTest::HasThrowText(runtime(
                                          [&] {
                                              LBitmap::CreateFilledBitmap({5, -1}, RGBAColor());
                                          }),
                                      "Runtime Error", "", "Orb::LBitmap::CreateFilledBitmap", kPath));
    EXPECT_TRUE(OrbTest::HasThrowText(
        domain(
            [&] {
                // Using one bitmap as both source and mask fails in the ApplyColorizer step that
                // CreateColorizedCopy runs.
                LBitmap::CreateColorizedCopy(Solid(RGBAColor(1, 1, 1, 1)), 1, {2, 2}, bitmap, bitmap);
            }),
        "Domain Error", "", "Orb::LBitmap::ApplyColorizer", kPath));
    RCPtr<LBitmap> result = bitmap;
    // On failure, the out-parameter is reset to null instead of keeping the bitmap it held.
    EXPECT_THROW(LBitmap::CreateGradientFilledBitmap({2, 2}, *gradient, false, result), std::domain_error);
    EXPECT_FALSE(result);
    EXPECT_TRUE(OrbTest::HasThrowText(
        domain(
            [&] {
                Orb::LBitmapData data(bitmap, Orb::kBitmapLockRead,
                                      reinterpret_cast<Orb::LBitmapData*>(&result));
            }),
        "Domain Error", "", "Orb::LBitmapData::LBitmapData", "OrbFramework/Utilities/Graphics/LBitmapData"));
}

TEST(LBitmap, FilledAndColorizedCopies)
{
    // Channels scale by 255 and round, so 0.5 gives 0x80 and (1, 0.5, 0, 0.5) packs to 0x80FF8000.
    const RCPtr<LBitmap> filled = LBitmap::CreateFilledBitmap({3, 2}, RGBAColor(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(filled->GetArea(), RectI(0, 0, 3, 2));
    EXPECT_EQ(filled->GetPixelARGB(2, 1), 0x80FF8000u);

    // A gradient whose two colours agree is a solid fill, its alpha times the modulation.
    const RCPtr<LColorizer> flat =
        LColorizer::Create(u"g", LColorizer::kRadialGradient, RGBAColor(0, 0, 1, 1), RGBAColor(0, 0, 1, 1));
    const RCPtr<LBitmap> colorized = LBitmap::CreateColorizedBitmap(flat, 0.5f, {4, 4});
    EXPECT_EQ(colorized->GetPixelARGB(3, 3), 0x800000FFu);

    const RCPtr<LBitmap> sheet = LBitmap::LoadShared(u"::sheet.png");
    const RCPtr<LBitmap> part = sheet->CreateSubBitmap(4, 0, 2, 2);
    // With a source, the copy takes the source's 2 x 2 size rather than the 9 x 9 asked. Part's
    // (1, 1) is sheet (5, 1), whose alpha is 128.
    const RCPtr<LBitmap> tinted =
        LBitmap::CreateColorizedCopy(Solid(RGBAColor(0, 0, 0, 1)), 1.0f, {9, 9}, part, nullptr);
    EXPECT_EQ(tinted->GetArea(), RectI(0, 0, 2, 2));
    EXPECT_EQ(tinted->GetPixelARGB(1, 1), 0x80000000u) << "tinted black, alpha of the sheet kept";
    EXPECT_EQ(sheet->GetPixelARGB(5, 1), SheetPixel(5, 1)) << "the shared sheet is never changed";
    // A mask alone also sets the size and alpha; with neither source nor mask, the size asked is
    // used.
    const RCPtr<LBitmap> fromMask =
        LBitmap::CreateColorizedCopy(Solid(RGBAColor(1, 1, 1, 1)), 1.0f, {9, 9}, nullptr, part);
    EXPECT_EQ(fromMask->GetPixelARGB(0, 0), 0x80FFFFFFu);
    const RCPtr<LBitmap> plain =
        LBitmap::CreateColorizedCopy(Solid(RGBAColor(1, 1, 1, 1)), 1.0f, {9, 5}, nullptr, nullptr);
    EXPECT_EQ(plain->GetArea(), RectI(0, 0, 9, 5));
}

TEST(LBitmap, BitmapDataLocksTheRootSheet)
{
    const RCPtr<LBitmap> sheet = LBitmap::LoadShared(u"::sheet.png");
    const RCPtr<LBitmap> part = sheet->CreateSubBitmap(2, 1, 3, 2);
    // The lock covers the whole root, not part's 3 x 2 area. Eight pixels of 4 bytes give a
    // 32-byte stride, and addresses use sheet coordinates.
    const RCPtr<Orb::LBitmapData> data = part->GetBitmapData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetWidth(), 8);
    EXPECT_EQ(data->GetHeight(), 4);
    EXPECT_EQ(data->GetStride(), 32);
    const auto* row1 = static_cast<const uint32_t*>(data->GetPixelAddress(0, 1));
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1[3], SheetPixel(3, 1));
    // Coordinates outside the 8 x 4 root return null.
    EXPECT_EQ(data->GetPixelAddress(8, 0), nullptr);
    EXPECT_EQ(data->GetPixelAddress(0, -1), nullptr);
}

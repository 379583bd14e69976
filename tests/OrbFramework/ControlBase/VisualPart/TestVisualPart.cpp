/*
 * These tests cover LVisualPart and LVisualPartDescriptor. LVisualPart is a colour fill or a
 * bitmap, optionally tinted, drawn into a target size by a resize type: centre, stretch or tile.
 * LVisualPartDescriptor builds such a part from an image cut or a colouriser and keeps it. Draw is
 * checked through the calls a recording renderer keeps. GetColorAtPoint maps a point in the drawn
 * target back to a source pixel and returns kNoColorAtPoint outside it. The descriptor and its
 * part point at each other. The last tests check that either one can be released first and that
 * inputs which cannot be built give null.
 */
#include "OrbFramework/ControlBase/VisualPart/VisualPart.h"
#include "OrbFramework/Renderer/Support/RecordingRenderer.h"
#include "OrbFramework/Renderer/Support/ThrowText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Orb::LBitmap;
using Orb::LColorizer;
using Orb::LVisualPart;
using Orb::PointF;
using Orb::PointI;
using Orb::RCPtr;
using Orb::RectI;
using Orb::RGBAColor;

namespace
{

RCPtr<LColorizer> Solid(const RGBAColor& color)
{
    // A solid colouriser reads only its start colour, so the end colour is left default.
    return LColorizer::Create(u"colour", LColorizer::kSolid, color, RGBAColor());
}

RCPtr<LVisualPart> ColourPart(const RGBAColor& color, PointI size, int32_t resizeType,
                              float modulation = 1.0f)
{
    return Orb::CreateColorizerVisualPart(u"part", Solid(color), size, resizeType, modulation, nullptr);
}

// A transparent bitmap of the size with the given opaque pixels, each its own colour.
RCPtr<LBitmap> Bitmap(PointI size, std::initializer_list<std::pair<PointI, uint32_t>> pixels)
{
    // Every pixel not set below stays fully transparent, so only the listed pixels count as opaque
    // in the colour lookups.
    RCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap(size, RGBAColor());
    for (const auto& [at, color] : pixels)
        bitmap->GetPixelImage()->SetPixel(at.x, at.y, color);
    return bitmap;
}

} // namespace

TEST(LVisualPart, ColourPartsFillTheirRectangle)
{
    RCPtr<OrbTest::RecordingRenderer> renderer(new OrbTest::RecordingRenderer());
    // A 10 × 10 part centred in 15 × 15 starts at (15 − 10) / 2 = 2.5, recorded as (2, 2).
    EXPECT_EQ(ColourPart(RGBAColor(1, 0, 0, 1), {10, 10}, Orb::kResizeCenter)->Draw(*renderer, {15, 15}), 0);
    // Stretched to 15.5 × 2.4, the part is recorded as 16 × 2: each side is rounded to whole
    // pixels.
    EXPECT_EQ(
        ColourPart(RGBAColor(1, 0, 0, 1), {10, 10}, Orb::kResizeStretch)->Draw(*renderer, {15.5f, 2.4f}), 0);
    ColourPart(RGBAColor(1, 0, 0, 0.5f), {10, 10}, Orb::kResizeStretch, 0.0f)->Draw(*renderer, {15, 15});
    ColourPart(RGBAColor(1, 0, 0, 0), {10, 10}, Orb::kResizeStretch)->Draw(*renderer, {15, 15});
    // The 0.5 alpha times modulation 0, and the alpha 0 part, both skip drawing, so only the first
    // two draws are recorded.
    ASSERT_EQ(renderer->calls.size(), 2u) << "a colour whose alpha times the modulation is 0 draws nothing";
    EXPECT_EQ(renderer->calls[0].rect, RectI(2, 2, 10, 10));
    EXPECT_EQ(renderer->calls[1].rect, RectI(0, 0, 16, 2));
    EXPECT_TRUE(renderer->calls[1].blend);
    EXPECT_EQ(renderer->calls[0].color, RGBAColor(1, 0, 0, 1));

    // A part with neither bitmap nor colouriser cannot draw: Draw throws a runtime_error with an
    // empty message, and the colour lookup throws as well.
    const RCPtr<LVisualPart> nothing(new LVisualPart(u"none", nullptr, 0, nullptr, {4, 4}, 1.0f, nullptr));
    EXPECT_TRUE(OrbTest::HasThrowText(OrbTest::ThrownText<std::runtime_error>(
                                          [&] {
                                              nothing->Draw(*renderer, {4, 4});
                                          }),
                                      "Runtime Error", "", "Orb::LVisualPart::Draw",
                                      "OrbFramework/ControlBase/VisualPart/VisualPart"));
    EXPECT_THROW(nothing->GetColorAtPoint(PointI(1, 1)), std::runtime_error);
}

TEST(LVisualPart, ImagePartsDrawTheirBitmapAndTintACopy)
{
    const RCPtr<LBitmap> sheet = LBitmap::LoadShared(u"::sheet.png");
    const RCPtr<LBitmap> cut = sheet->CreateSubBitmap(0, 0, 2, 2);
    // Create with a null bitmap gives a null part.
    EXPECT_FALSE(LVisualPart::Create(u"none", nullptr, 0, nullptr, 1.0f, nullptr));
    const RCPtr<LVisualPart> plain =
        LVisualPart::Create(u"plain", cut, Orb::kResizeTile, nullptr, 1.0f, nullptr);
    EXPECT_EQ(plain->GetWidth(), 2);
    EXPECT_EQ(plain->GetBitmap().Get(), cut.Get());
    RCPtr<OrbTest::RecordingRenderer> renderer(new OrbTest::RecordingRenderer());
    plain->Draw(*renderer, {7.5f, 3.0f});
    ASSERT_EQ(renderer->calls.size(), 1u);
    // A tile into 7.5 × 3 is recorded as 8 × 3.
    EXPECT_EQ(renderer->calls[0].rect, RectI(0, 0, 8, 3));
    EXPECT_EQ(renderer->calls[0].resizeType, Orb::kResizeTile);

    const RCPtr<LVisualPart> tinted =
        LVisualPart::Create(u"tinted", cut, 0, Solid(RGBAColor(0, 0, 0, 1)), 1.0f, nullptr);
    // A colouriser tints a new bitmap. The part holds that copy, and the shared sheet's pixels do
    // not change.
    EXPECT_NE(tinted->GetBitmap().Get(), cut.Get());
    EXPECT_EQ(tinted->GetColorAtPoint(PointI(1, 1)), 0xFF000000u);
    EXPECT_NE(sheet->GetPixelARGB(1, 1), 0xFF000000u) << "the sheet keeps its colours";

    // A tile with nothing to repeat draws nothing and is never divided by.
    const RCPtr<LVisualPart> zero = LVisualPart::Create(u"zero", sheet->CreateSubBitmap(8, 0, 5, 5),
                                                        Orb::kResizeTile, nullptr, 1.0f, nullptr);
    // A cut at column 8 of the sheet comes out 0 wide. The part is still created, but it has
    // nothing to repeat.
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->GetWidth(), 0);
    renderer->calls.clear();
    zero->Draw(*renderer, {10, 10});
    EXPECT_TRUE(renderer->calls.empty());
    EXPECT_EQ(zero->GetColorAtPoint(PointF(3, 3), PointF(10, 10)), Orb::kNoColorAtPoint);
}

TEST(LVisualPart, ColourAtAPointOfThePart)
{
    const RCPtr<LVisualPart> solid = ColourPart(RGBAColor(0.2f, 0.4f, 0.6f, 1), {10, 4}, 0, 0.5f);
    // Alpha 1 × 0.5 gives 0x80 and colour channels 0x33, 0x66 and 0x99, so the modulation scales
    // only the alpha.
    EXPECT_EQ(solid->GetColorAtPoint(PointI(0, 0)), 0x80336699u);
    // The part covers x 0..9 and y 0..3: the width and height themselves are outside.
    for (const PointI outside : {PointI(10, 0), PointI(-1, 0), PointI(0, 4), PointI(0, -1)})
        EXPECT_EQ(solid->GetColorAtPoint(outside), Orb::kNoColorAtPoint) << outside.x << "," << outside.y;
}

TEST(LVisualPart, ColourAtAPointOfTheDrawnSize)
{
    // 10 x 10, pixel (x, y) of colour 0xFF00xxyy where the part is opaque.
    std::initializer_list<std::pair<PointI, uint32_t>> pixels = {
        {{2, 4}, 0xFF000204}, {{6, 7}, 0xFF000607}, {{7, 6}, 0xFF000706}, {{0, 0}, 0xFF000000}};
    const RCPtr<LBitmap> tenByTen = Bitmap({10, 10}, pixels);
    const RCPtr<LBitmap> twentyByTwenty = Bitmap({20, 20}, {{{7, 6}, 0xFF000706}, {{6, 7}, 0xFF000607}});
    const auto part = [](const RCPtr<LBitmap>& bitmap, int32_t resize)
    { return LVisualPart::Create(u"p", bitmap, resize, nullptr, 1.0f, nullptr); };
    struct Case
    {
        RCPtr<LVisualPart> part;
        PointF point;
        PointF target;
        uint32_t expected;
        const char* what;
    };
    // Traces. Tile: 12.4 wraps to 2.4, which rounds to 2, and 3.6 rounds to 4. A point equal to
    // the 25-wide target is outside. Centre: 10 inside 20 starts at 5, so (2, 2) misses and (7, 9)
    // reads (2, 4). Stretch from 10 to 20 halves the point: 6.45 and 7.45 round to (6, 7). Shrink
    // from 20 to 10 doubles it.
    const std::vector<Case> cases = {
        {part(tenByTen, Orb::kResizeTile), {12.4f, 3.6f}, {25, 25}, 0xFF000204, "tile wraps to (2, 4)"},
        {part(tenByTen, Orb::kResizeTile),
         {25.0f, 3.0f},
         {25, 25},
         Orb::kNoColorAtPoint,
         "outside the target"},
        {part(tenByTen, Orb::kResizeCenter),
         {2, 2},
         {20, 20},
         Orb::kNoColorAtPoint,
         "outside the centred part"},
        {part(tenByTen, Orb::kResizeCenter), {7, 9}, {20, 20}, 0xFF000204, "centred: (7 - 5, 9 - 5)"},
        {part(tenByTen, Orb::kResizeStretch), {12.9f, 14.9f}, {20, 20}, 0xFF000607, "enlarged: (6.45, 7.45)"},
        {part(tenByTen, Orb::kResizeStretch), {2.4f, 4.4f}, {10, 10}, 0xFF000204, "same size, rounded"},
        // Shrunk: the source pixels (6, 6), (6, 7), (7, 6), (7, 7) are searched column by column.
        {part(twentyByTwenty, Orb::kResizeStretch), {3, 3}, {10, 10}, 0xFF000607, "shrunk: first opaque"},
        {part(tenByTen, Orb::kResizeStretch), {4, 4}, {5, 5}, 0x00000000, "shrunk: none opaque, last read"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.part->GetColorAtPoint(c.point, c.target), c.expected) << c.what;

    // Resize type 7 is none of the known kinds, so the point lookup throws.
    const RCPtr<LVisualPart> unknown = LVisualPart::Create(u"p", tenByTen, 7, nullptr, 1.0f, nullptr);
    EXPECT_TRUE(OrbTest::HasThrowText(OrbTest::ThrownText<std::runtime_error>(
                                          [&] { unknown->GetColorAtPoint(PointF(1, 1), PointF(5, 5)); }),
                                      "Runtime Error", "", "Orb::LVisualPart::GetColorAtPoint",
                                      "OrbFramework/ControlBase/VisualPart/VisualPart"));
}

TEST(LVisualPartDescriptor, BuildsItsPartOnceAndLetsItGoWithTheLastOutsideReference)
{
    // The image source gives an image name followed by the cut's x, y, width and height, so the
    // part is a 3 × 2 cut at (1, 1).
    Orb::ImageSource image{u"::sheet.png", 1, 1, 3, 2};
    const RCPtr<Orb::LVisualPartDescriptor> descriptor =
        Orb::LVisualPartDescriptor::CreateImagePart(u"cut", image, Orb::kResizeStretch, nullptr, 1.0f, {});
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->mSize, PointI(3, 2));
    RCPtr<LVisualPart> part = descriptor->GetVisualPart();
    ASSERT_TRUE(part);
    // A second call returns the part already built instead of making another.
    EXPECT_EQ(descriptor->GetVisualPart().Get(), part.Get()) << "cached";
    EXPECT_EQ(part->GetBitmap()->GetArea(), RectI(1, 1, 3, 2));
    EXPECT_EQ(part->GetDescriptor(), descriptor.Get());

    part = nullptr;
    // Dropping the only outside reference also clears the descriptor's own link, and the next
    // GetVisualPart builds again.
    EXPECT_FALSE(descriptor->mVisualPart) << "the pair is freed when the last outside reference goes";
    part = descriptor->GetVisualPart();
    ASSERT_TRUE(part);

    // A descriptor that goes first leaves its part working, without a link back.
    RCPtr<Orb::LVisualPartDescriptor> colour = Orb::LVisualPartDescriptor::CreateColorPart(
        u"fill", Solid(RGBAColor(0, 1, 0, 1)), {6, 5}, Orb::kResizeStretch, 1.0f, {});
    const RCPtr<LVisualPart> fill = colour->GetVisualPart();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetWidth(), 6);
    // A colour part has a size but no bitmap.
    EXPECT_FALSE(fill->GetBitmap());
    colour = nullptr;
    EXPECT_EQ(fill->GetDescriptor(), nullptr);
    // With its descriptor released, the fill keeps its colour. (5, 4) is the last pixel inside 6 ×
    // 5.
    EXPECT_EQ(fill->GetColorAtPoint(PointI(5, 4)), 0xFF00FF00u);
}

TEST(LVisualPartDescriptor, WhatCannotBeBuiltGivesNoPart)
{
    // An empty image source, a null colouriser and an image that does not load each give null.
    // CreateImagePart still makes a descriptor for the unloadable file. Only its GetVisualPart is
    // null, as it is for a bare default descriptor.
    EXPECT_FALSE(Orb::LVisualPartDescriptor::CreateImagePart(u"x", {}, 0, nullptr, 1.0f, {}));
    EXPECT_FALSE(Orb::LVisualPartDescriptor::CreateColorPart(u"x", nullptr, {4, 4}, 0, 1.0f, {}));
    EXPECT_FALSE(Orb::CreateColorizerVisualPart(u"x", nullptr, {4, 4}, 0, 1.0f, nullptr));
    EXPECT_FALSE(Orb::LoadSubBitmap({}));
    EXPECT_FALSE(Orb::LoadSubBitmap({u"::missing.png", 0, 0, 4, 4}));

    const RCPtr<Orb::LVisualPartDescriptor> missing = Orb::LVisualPartDescriptor::CreateImagePart(
        u"gone", {u"::missing.png", 0, 0, 4, 4}, 0, nullptr, 1.0f, {});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->GetVisualPart());
    const RCPtr<Orb::LVisualPartDescriptor> bare(new Orb::LVisualPartDescriptor());
    EXPECT_FALSE(bare->GetVisualPart());
}

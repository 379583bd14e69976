/*
 * These tests cover LLook, which binds a look descriptor and, for the size it is given, places the
 * descriptor's docked client part, its non-client parts and its text box. It then draws them
 * through a recording renderer and answers which colour lies under a point. Descriptors are built
 * in code from solid colour parts. LLook::Create binds one, and SetSize lays it out. Draw calls
 * take an update region in window pixels, while a translation pushed on the renderer sets where
 * the look sits. The fixture opens a render pass in its constructor and closes it in its
 * destructor, so every draw falls inside one pass and leftover pushed states can be counted.
 */
#include "OrbFramework/ControlBase/Look/Look.h"
#include "OrbFramework/Renderer/Support/RecordingRenderer.h"
#include "OrbFramework/Renderer/Support/ThrowText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Orb::LDockedPart;
using Orb::LLook;
using Orb::LLookDescriptor;
using Orb::LVisualPartDescriptor;
using Orb::PointI;
using Orb::RCPtr;
using Orb::RectD;
using Orb::RectI;
using Orb::RGBAColor;

namespace
{

RCPtr<LVisualPartDescriptor> ColourPart(PointI size, const RGBAColor& color,
                                        int32_t kind = Orb::LColorizer::kSolid)
{
    // A solid colouriser uses only its start colour. Other kinds get an opaque black end colour so
    // that a gradient has two stops.
    const RGBAColor end = kind == Orb::LColorizer::kSolid ? RGBAColor() : RGBAColor(0, 0, 0, 1);
    return LVisualPartDescriptor::CreateColorPart(u"part", Orb::LColorizer::Create(u"c", kind, color, end),
                                                  size, Orb::kResizeStretch, 1.0f, {});
}

RCPtr<LDockedPart> Docked(const RCPtr<LVisualPartDescriptor>& part, int32_t offsets, int32_t left,
                          int32_t top, int32_t right, int32_t bottom, int32_t width = 0, int32_t height = 0)
{
    // Width and height default to 0 for parts whose size comes from their description or from two
    // docked edges.
    return LDockedPart::Create(part, offsets, left, top, right, bottom, width, height);
}

constexpr RGBAColor kRed(1, 0, 0, 1);
constexpr RGBAColor kBlue(0, 0, 1, 1);
constexpr RGBAColor kWhite(1, 1, 1, 1);

// A 100 x 30 button: a client part inset by one pixel, a grip on the right edge and a label.
RCPtr<LLookDescriptor> ButtonLook()
{
    RCPtr<LLookDescriptor> look = LLookDescriptor::Create(u"button");
    // The offsets 1, 1, −1, −1 inset the client part one pixel on every side: at 100 × 30 it
    // becomes (1, 1, 98, 28).
    look->mClientPart = Docked(ColourPart({4, 4}, kBlue), LDockedPart::kAll, 1, 1, -1, -1);
    // The grip docks right with a right offset of −3, so at 100 × 30 it takes x 100 − 3 − 8 = 89.
    // With no vertical docking it is centred: (30 − 10) / 2 = 10.
    look->mNonClientParts.Append(Docked(ColourPart({8, 10}, kRed), LDockedPart::kRight, 0, 0, -3, 0));
    look->mHasTextProperties = true;
    // Left 10 and right 100 % − 10, top 0 and bottom 100 %, give a text box of (10, 0, 80, 30) at
    // 100 × 30.
    look->mTextLeftAbs = 10;
    look->mTextRightRel = 1.0f;
    look->mTextRightAbs = -10;
    look->mTextBottomRel = 1.0f;
    look->mTextHAlign = 0.5f;
    look->mTextVAlign = 0.5f;
    look->mTextForegroundPart = ColourPart({1, 1}, kWhite);
    return look;
}

class LookTest : public ::testing::Test
{
protected:
    // renderer is declared before measuring, so it exists when measuring is built from it.
    // InitRenderContextInfo fills context over a 400 × 300 target before the pass starts.
    LookTest() : renderer(new OrbTest::RecordingRenderer()), measuring(renderer)
    {
        renderer->InitRenderContextInfo(RectI(0, 0, 400, 300), nullptr, 0, context);
        renderer->RenderStart(context);
    }
    ~LookTest() override { renderer->RenderFinish(context); }

    static Orb::RectRegion Region(std::initializer_list<RectI> rects)
    {
        Orb::RectRegion region;
        for (const RectI& rect : rects)
            region.AddRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
        return region;
    }

    RCPtr<OrbTest::RecordingRenderer> renderer;
    OrbTest::ScopedMeasurementRenderer measuring;
    RCPtr<Orb::LRenderContextInfo> context;
};

} // namespace

TEST(LLookLayout, ClientAndDockedPartsArePlacedByTheirOffsets)
{
    struct Case
    {
        RCPtr<LDockedPart> part;
        PointI size;
        RectI expected;
        const char* what;
    };
    const RCPtr<LVisualPartDescriptor> eight = ColourPart({8, 6}, kRed);
    const RCPtr<LVisualPartDescriptor> seventeen = ColourPart({17, 6}, kRed);
    // Traces of the rows. Docked right: 100 − 3 − 8 = 89, and y is (30 − 6) / 2 = 12. Undocked:
    // (100 − 17) / 2 gives 41 and (10 − 17) / 2 gives −3, both as whole-number halving. Docked
    // both ways: from 2 to 98, which is 96 wide, and Width is ignored. Docked bottom with −1: 30 −
    // 1 − 6 = 23. Crossed offsets from 60 to 40 give width −20.
    const std::vector<Case> cases = {
        {Docked(eight, LDockedPart::kRight, 0, 0, -3, 0), {100, 30}, {89, 12, 8, 6}, "right only: 89..97"},
        {Docked(seventeen, 0, 0, 0, 0, 0), {100, 30}, {41, 12, 17, 6}, "neither: centred at 41"},
        {Docked(eight, LDockedPart::kLeft | LDockedPart::kRight, 2, 0, -2, 0, 50),
         {100, 30},
         {2, 12, 96, 6},
         "both: Width ignored, W - 4"},
        {Docked(eight, LDockedPart::kLeft | LDockedPart::kTop, 5, 7, 0, 0, 0, 9),
         {100, 30},
         {5, 7, 8, 9},
         "left and top, with Height"},
        {Docked(eight, LDockedPart::kBottom, 0, 0, 0, -1), {100, 30}, {46, 23, 8, 6}, "bottom only"},
        {Docked(eight, LDockedPart::kLeft | LDockedPart::kRight, 60, 0, -60, 0),
         {100, 30},
         {60, 12, -20, 6},
         "crossed offsets: negative width, not drawn"},
        {Docked(seventeen, 0, 0, 0, 0, 0), {10, 30}, {-3, 12, 17, 6}, "wider than the look: (10 - 17) / 2"},
    };
    for (const Case& c : cases)
    {
        RCPtr<LLookDescriptor> descriptor = LLookDescriptor::Create(u"look");
        // Client offsets 1, 1, −5, −6 give (1, 1, 94, 23) at 100 × 30: 100 − 5 − 1 = 94 and 30 − 6
        // − 1 = 23.
        descriptor->mClientPart = Docked(ColourPart({1, 1}, kBlue), LDockedPart::kAll, 1, 1, -5, -6);
        descriptor->mNonClientParts.Append(c.part);
        const RCPtr<LLook> look = LLook::Create(descriptor, false);
        EXPECT_TRUE(look->SetSize(c.size)) << "laid out: the layout succeeded";
        ASSERT_EQ(look->GetNonClientRects().GetCount(), 1u);
        EXPECT_EQ(look->GetNonClientRects().GetAt(0), c.expected) << c.what;
        // The look draws the same visual part object that the descriptor built, not a copy.
        EXPECT_EQ(look->GetNonClientParts().GetAt(0).Get(), c.part->mPart->mVisualPart.Get()) << c.what;
    }

    RCPtr<LLookDescriptor> descriptor = LLookDescriptor::Create(u"look");
    descriptor->mClientPart = Docked(ColourPart({1, 1}, kBlue), LDockedPart::kAll, 1, 1, -5, -6);
    const RCPtr<LLook> look = LLook::Create(descriptor, false);
    EXPECT_EQ(look->GetSize(), PointI(0, 0));
    EXPECT_EQ(look->GetClientRect(), RectI()) << "a look made at 0 x 0 is not laid out yet";
    look->SetSize({100, 30});
    EXPECT_EQ(look->GetClientRect(), RectI(1, 1, 94, 23));
    EXPECT_TRUE(look->SetSize({100, 30})) << "the same size again does nothing";
    look->SetSize({3, 4});
    // At 3 × 4 the offsets cross. The width and height stop at 0 instead of going below.
    EXPECT_EQ(look->GetClientRect(), RectI(1, 1, 0, 0)) << "never negative";
    descriptor->mClientPart->mLeft = 50;
    look->SetDescriptor(descriptor, false);
    EXPECT_EQ(look->GetSize(), PointI(3, 4)) << "rebinding keeps the size and lays out again";
    // After the left offset becomes 50, the client's x stops at the look's width 3.
    EXPECT_EQ(look->GetClientRect(), RectI(3, 1, 0, 0));
}

TEST(LLookLayout, TextBoxFromRelativeAndAbsoluteEdges)
{
    RCPtr<LLookDescriptor> descriptor = LLookDescriptor::Create(u"text");
    descriptor->mHasTextProperties = true;
    descriptor->mTextLeftAbs = 22;
    descriptor->mTextRightRel = 1.0f;
    descriptor->mTextRightAbs = -8;
    descriptor->mTextTopRel = 0.15f;
    descriptor->mTextBottomRel = 0.85f;
    descriptor->mTextHAlign = 0.5f;
    const RCPtr<LLook> look = LLook::Create(descriptor, true);
    // Left 22 and right 200 − 8 = 192 give width 170. Top 0.15 × 40 = 6 and bottom 0.85 × 40 = 34
    // give height 28.
    look->SetSize({200, 40});
    EXPECT_EQ(look->GetTextOrigin(), PointI(22, 6));
    ASSERT_TRUE(look->GetText());
    EXPECT_EQ(look->GetText()->GetBoxWidth(), 170);
    EXPECT_EQ(look->GetText()->GetBoxHeight(), 28);
    EXPECT_TRUE(look->GetText()->GetWrap());
    EXPECT_EQ(look->GetText()->GetHorizontalAlignment(), 0.5f);
    const Orb::RectF rect = descriptor->GetTextRect(200, 40);
    EXPECT_EQ(rect.x, 22.0f);
    // Float products of 0.85 and 0.15 need not be exact, so the height is compared with a
    // tolerance.
    EXPECT_FLOAT_EQ(rect.height, 28.0f);
    // A descriptor without text properties has an empty text rectangle.
    EXPECT_EQ(LLookDescriptor::Create(u"none")->GetTextRect(200, 40), Orb::RectF());
}

TEST_F(LookTest, PartsDrawInsideTheUpdateRegionInLookCoordinates)
{
    const RCPtr<LLook> look = LLook::Create(ButtonLook(), false);
    look->SetSize({100, 30});
    // The control sits at (200, 100) of its window; the update region is in window pixels.
    renderer->PushStateTranslate({200, 100});
    EXPECT_EQ(look->DrawNonClientParts(*renderer, Region({{200, 100, 100, 30}})), 0);
    EXPECT_EQ(look->DrawClientParts(*renderer, Region({{200, 100, 100, 30}})), 0);
    ASSERT_EQ(renderer->calls.size(), 2u);
    const OrbTest::DrawCall& grip = renderer->calls[0];
    EXPECT_EQ(grip.rect, RectI(0, 0, 8, 10));
    // The translation (200, 100) plus the grip's place (89, 10) gives the origin. The clip stays
    // in the part's own coordinates.
    EXPECT_EQ(grip.origin, Orb::PointD(289, 110));
    EXPECT_EQ(grip.clip, RectD(0, 0, 8, 10));
    EXPECT_EQ(grip.color, kRed);
    const OrbTest::DrawCall& client = renderer->calls[1];
    EXPECT_EQ(client.rect, RectI(0, 0, 98, 28));
    EXPECT_EQ(client.origin, Orb::PointD(201, 101));
    EXPECT_EQ(client.color, kBlue);
    // One saved state remains, the test's own translation, so each push made inside the draws was
    // popped.
    EXPECT_TRUE(context->GetSavedStates().size() == 1) << "every push popped";

    // A partial update draws only the pieces it meets, clipped to them.
    renderer->calls.clear();
    look->DrawNonClientParts(*renderer, Region({{200, 100, 50, 30}}));
    // The update spans x 200..250, and the grip starts at 289.
    EXPECT_TRUE(renderer->calls.empty());
    look->DrawClientParts(*renderer, Region({{210, 100, 20, 5}, {260, 120, 10, 10}}));
    ASSERT_EQ(renderer->calls.size(), 2u);
    std::vector<RectD> clips = {renderer->calls[0].clip, renderer->calls[1].clip};
    // The two pieces are sorted by x, so the checks do not depend on the order in which the region
    // hands them out.
    std::sort(clips.begin(), clips.end(), [](const RectD& a, const RectD& b) { return a.x < b.x; });
    // (210, 100, 20, 5) in look pixels is (10, 0). Relative to the client at (1, 1) that is (9,
    // −1), cut to the client's top as (9, 0, 20, 4). The second piece lands at (59, 19), and its
    // height is cut to 28 − 19 = 9.
    EXPECT_EQ(clips[0], RectD(9, 0, 20, 4));
    EXPECT_EQ(clips[1], RectD(59, 19, 10, 9));

    // The look region confines drawing further.
    renderer->calls.clear();
    look->GetLookRegion().AddRect(0, 0, 30, 30);
    look->DrawClientParts(*renderer, Region({{200, 100, 100, 30}}));
    ASSERT_EQ(renderer->calls.size(), 1u);
    // The look region x 0..30 starts one pixel left of the client, so the clip is 29 wide. Its
    // height of 30 exceeds the client, which stays at 28.
    EXPECT_EQ(renderer->calls[0].clip, RectD(0, 0, 29, 28));
    renderer->PopState();
}

TEST_F(LookTest, PiecesOutsideTheCurrentClipAreSkipped)
{
    const RCPtr<LLook> look = LLook::Create(ButtonLook(), false);
    look->SetSize({100, 30});
    renderer->SetClipRect(RectD(0, 0, 50, 30));
    look->DrawNonClientParts(*renderer, Region({{0, 0, 100, 30}}));
    // The clip ends at x 50, and the grip lies at 89..97.
    EXPECT_TRUE(renderer->calls.empty()) << "the grip lies right of the clip";
}

TEST_F(LookTest, LabelTextTakesTheForegroundColourAndTheTextBox)
{
    const RCPtr<LLook> look = LLook::Create(ButtonLook(), false);
    look->SetSize({100, 30});
    EXPECT_TRUE(look->SetText(u"OK"));
    EXPECT_TRUE(look->SetFont(Orb::LFont::Get(u"LookFace", 9.0f, 0)));
    EXPECT_EQ(look->DrawLabelText(*renderer, Region({{0, 0, 100, 30}}), 0.0, 2.0), 0);
    const std::vector<OrbTest::DrawCall> texts = renderer->CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"OK");
    EXPECT_EQ(texts[0].color, kWhite);
    // Box (10, 0, 80, 30); "OK" is 20 wide and 16 high, centred: (30, 7), less the offset (0, 2).
    EXPECT_EQ(texts[0].rect.x, 30);
    // The text sits 2 pixels higher than centring alone would put it, 7 − 2 = 5, because of the
    // last argument of DrawLabelText.
    EXPECT_EQ(texts[0].rect.y, 5);
    EXPECT_EQ(texts[0].origin, Orb::PointD(10, 0));
    EXPECT_EQ(texts[0].clip, RectD(0, 0, 80, 30));
    // This test pushed nothing itself, so an empty stack means the text draw popped its clip.
    EXPECT_TRUE(context->GetSavedStates().empty());

    renderer->calls.clear();
    look->DrawLabelText(*renderer, Region({{0, 0, 5, 30}}), 0.0, 0.0);
    // The update covers x 0..5, and the text box starts at 10.
    EXPECT_TRUE(renderer->calls.empty()) << "the update misses the text box";
}

// The skin description has no text box, so DrawLabelText returns 1, while both part draws return 0
// with nothing recorded. Parts that produce no visual part, an image that does not load and a bare
// descriptor, are passed over silently. The colour lookup falls through every part to
// kNoColorAtPoint.
TEST_F(LookTest, ALookWithoutTextOrPartsDrawsNothingAndNeverFails)
{
    RCPtr<LLookDescriptor> descriptor = LLookDescriptor::Create(u"bare");
    // Parts that the skin could not build: an image that does not load and a bare description.
    descriptor->mClientPart = Docked(
        LVisualPartDescriptor::CreateImagePart(u"gone", {u"::missing.png", 0, 0, 4, 4}, 0, nullptr, 1.0f, {}),
        LDockedPart::kAll, 0, 0, 0, 0);
    descriptor->mNonClientParts.Append(
        Docked(RCPtr<LVisualPartDescriptor>(new LVisualPartDescriptor()), 0, 0, 0, 0, 0));
    const RCPtr<LLook> look = LLook::Create(descriptor, false);
    look->SetSize({40, 40});
    EXPECT_TRUE(look->SetText(u"ignored"));
    EXPECT_TRUE(look->SetFont(Orb::LFont::Get(u"LookFace", 9.0f, 0)));
    EXPECT_EQ(look->DrawLabelText(*renderer, Region({{0, 0, 40, 40}}), 0, 0), 1);
    EXPECT_EQ(look->DrawNonClientParts(*renderer, Region({{0, 0, 40, 40}})), 0);
    EXPECT_EQ(look->DrawClientParts(*renderer, Region({{0, 0, 40, 40}})), 0);
    EXPECT_TRUE(renderer->calls.empty());
    EXPECT_EQ(look->GetColorAtPoint({5, 5}), Orb::kNoColorAtPoint);
}

TEST_F(LookTest, UnsupportedTextForegroundsFailOnTheFirstPaintThatReachesTheText)
{
    RCPtr<LLookDescriptor> gradient = ButtonLook();
    gradient->mTextForegroundPart = ColourPart({1, 1}, kWhite, Orb::LColorizer::kLinearGradient);
    // A gradient part cannot be built at all (its bitmap would be a gradient fill).
    EXPECT_THROW(LLook::Create(gradient, false), std::domain_error);

    RCPtr<LLookDescriptor> image = ButtonLook();
    image->mTextForegroundPart =
        LVisualPartDescriptor::CreateImagePart(u"img", {u"::sheet.png", 0, 0, 1, 1}, 0, nullptr, 1.0f, {});
    const RCPtr<LLook> look = LLook::Create(image, false);
    look->SetSize({100, 30});
    look->SetText(u"x");
    // The region 0..5 × 0..5 misses the text box, which starts at x 10, so no foreground is needed
    // and the call returns 0.
    EXPECT_EQ(look->DrawLabelText(*renderer, Region({{0, 0, 5, 5}}), 0, 0), 0) << "not reached: no error";
    EXPECT_TRUE(OrbTest::HasThrowText(OrbTest::ThrownText<std::domain_error>(
                                          [&] {
                                              look->DrawLabelText(*renderer, Region({{0, 0, 100, 30}}), 0, 0);
                                          }),
                                      "Domain Error",
                                      "Bitmap fill for text foreground part not yet implemented.",
                                      "Orb::LLook::DrawLabelText", "OrbFramework/ControlBase/Look/Look"));
    // The throw left the renderer's saved-state stack empty.
    EXPECT_TRUE(context->GetSavedStates().empty()) << "the failed paint popped its clip";
}

TEST_F(LookTest, ColourUnderThePointerAndImageParts)
{
    const RCPtr<LLook> look = LLook::Create(ButtonLook(), false);
    look->SetSize({100, 30});
    // (90, 12) lies inside both the grip (89..97, 10..20) and the client part. The non-client grip
    // is asked first, so its red is returned.
    EXPECT_EQ(look->GetColorAtPoint({90, 12}), 0xFFFF0000u) << "the grip comes first";
    EXPECT_EQ(look->GetColorAtPoint({50, 15}), 0xFF0000FFu);
    // (0, 0) is in the one-pixel inset, which no part covers.
    EXPECT_EQ(look->GetColorAtPoint({0, 0}), Orb::kNoColorAtPoint);

    const RCPtr<Orb::LBitmap> image = Orb::LBitmap::CreateFilledBitmap({98, 28}, RGBAColor(0, 1, 0, 1));
    // With true the image stands in place of the client part, both for colour lookup and for
    // drawing.
    look->SetImage(image, Orb::kResizeStretch, true);
    EXPECT_EQ(look->GetColorAtPoint({50, 15}), 0xFF00FF00u);
    look->DrawClientParts(*renderer, Region({{0, 0, 100, 30}}));
    ASSERT_EQ(renderer->calls.size(), 1u) << "the image replaces the client part";
    EXPECT_EQ(renderer->calls[0].operation, "DrawBitmap");
    look->SetImage(image, Orb::kResizeStretch, false);
    renderer->calls.clear();
    look->DrawClientParts(*renderer, Region({{0, 0, 100, 30}}));
    ASSERT_EQ(renderer->calls.size(), 2u);
    // With false the client fill is drawn first and the image over it.
    EXPECT_EQ(renderer->calls[0].operation, "FillRect");
    EXPECT_EQ(renderer->calls[1].operation, "DrawBitmap");
    look->SetImage(nullptr, 0, false);
    EXPECT_FALSE(look->GetImagePart());
}

TEST_F(LookTest, PaintedPixelsStayInsideTheUpdateRegion)
{
    // A grey canvas records real pixels, so the checks below see what was painted and not just the
    // calls.
    renderer->canvas = Platform::ArgbImage(130, 40, 0xFF808080);
    const RCPtr<LLook> look = LLook::Create(ButtonLook(), false);
    look->SetSize({100, 30});
    renderer->PushStateTranslate({10, 5});
    // Only the left half of the control is repainted.
    const Orb::RectRegion update = Region({{10, 5, 50, 30}});
    look->DrawNonClientParts(*renderer, update);
    look->DrawClientParts(*renderer, update);
    renderer->PopState();
    const struct
    {
        PointI at;
        uint32_t expected;
        const char* what;
    } pixels[] = {
        {{11, 6}, 0xFF0000FF, "client part, top-left"},
        {{59, 33}, 0xFF0000FF, "client part, last pixel of the update"},
        {{60, 20}, 0xFF808080, "right of the update: untouched"},
        {{10, 5}, 0xFF808080, "the client part's inset"},
        {{103, 20}, 0xFF808080, "the grip lies outside the update"},
        {{5, 20}, 0xFF808080, "left of the control"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(renderer->canvas.GetPixel(p.at.x, p.at.y), p.expected) << p.what;
}

#include "OrbFramework/Renderer/Gdi/Support/RasterTestKit.h"

#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

namespace
{

using Orb::LFont;
using Orb::RectT;
using Orb::RGBAColor;

class LGDIRendererTextTest : public OrbTest::RasterTest
{
};

TEST_F(LGDIRendererTextTest, LineMetricsOfKnownAndMissingFacesAlike)
{
    struct Case
    {
        const char16_t* face;
        float size;
        int32_t style;
        int32_t height, ascent, descent;
    };
    // Liberation Sans stands in for Arial (em 2048, cell 1854 + 434, line gap 67); a face this machine
    // does not have falls back to the sans-serif family, exactly as measuring and drawing do.
    const Case cases[] = {
        {u"Arial", 9, 0, 14, -11, 3},
        {u"Arial", 9.75f, 0, 15, -12, 3},
        {u"Arial", 9, 1, 14, -11, 3},
        {u"Arial", 20, 2, 31, -25, 6},
        {u"Tahoma Not Installed", 9, 0, 14, -11, 3},
        {u"", 9.75f, 0, 15, -12, 3},
        // Sizes the text engine cannot take measure as the largest font size.
        {u"Arial", 2e6f, 0, 1534, -1208, 283},
    };
    for (const Case& c : cases)
    {
        int32_t height = -1, ascent = 0, descent = 0;
        EXPECT_EQ(0,
                  mRenderer->GetFontMetrics(*LFont::Get(c.face, c.size, c.style), height, ascent, descent));
        EXPECT_EQ(c.height, height) << c.size;
        EXPECT_EQ(c.ascent, ascent) << c.size;
        EXPECT_EQ(c.descent, descent) << c.size;
    }
}

// The renderer as the program's measuring renderer: fonts take their cached line metrics from it.
class RendererAsMeasurementSource : public Orb::IMeasurementRendererSource
{
public:
    explicit RendererAsMeasurementSource(const Orb::RCPtr<Orb::LGDIRenderer>& renderer) : mRenderer(renderer)
    {
        Orb::SetMeasurementRendererSource(this);
    }
    ~RendererAsMeasurementSource() { Orb::SetMeasurementRendererSource(nullptr); }
    Orb::RCPtr<Orb::LMeasurementRenderer> GetMeasurementRenderer() override { return mRenderer; }

private:
    Orb::RCPtr<Orb::LGDIRenderer> mRenderer;
};

TEST_F(LGDIRendererTextTest, FontsMeasureTheirLinesThroughIt)
{
    RendererAsMeasurementSource source(mRenderer);
    const auto font = LFont::Get(u"Arial", 11, LFont::kBold);
    EXPECT_EQ(17, font->GetHeight());
    EXPECT_EQ(-14, font->GetAscent());
    EXPECT_EQ(4, font->GetDescent());
}

TEST_F(LGDIRendererTextTest, MeasuresOneLineWithItsTrailingSpacesInTheLineBox)
{
    const auto font = LFont::Get(u"Arial", 9, 0);
    EXPECT_EQ(RectT<float>(0, 0, 0, 0), mRenderer->MeasureText(u"", *font));
    const RectT<float> ab = mRenderer->MeasureText(u"ab", *font);
    const RectT<float> spaced = mRenderer->MeasureText(u"ab  ", *font);
    const RectT<float> space = mRenderer->MeasureText(u" ", *font);
    EXPECT_EQ(RectT<float>(0, -11, 14, 14), ab); // 12 px Liberation Sans: a and b advance 7 each
    EXPECT_EQ(ab.width + 2 * space.width, spaced.width);
    EXPECT_GT(space.width, 0);
    // The same width when the face is missing here: both fall back to the sans-serif family.
    EXPECT_EQ(ab, mRenderer->MeasureText(u"ab", *LFont::Get(u"Tahoma Not Installed", 9, 0)));
    // No context is needed to measure.
    EXPECT_EQ(nullptr, mRenderer->GetActiveContext());
}

TEST_F(LGDIRendererTextTest, DrawsOneLineOnePixelAboveItsPositionAgainstTheReference)
{
    auto context = MakeOffscreenContext(120, 24);
    mRenderer->RenderStart(context);
    mRenderer->FillRect({0, 0, 120, 24}, RGBAColor::FromARGB(0xFFFFFFFFu), true);
    const auto font = LFont::Get(u"Arial", 9.75f, 0);
    mRenderer->PushStateTranslate({4, 0});
    mRenderer->DrawText(u"Pad 12 \u00e9 Tempo", *font, {0, 4}, RGBAColor::FromARGB(0xFF000000u));
    mRenderer->PopState();
    mRenderer->RenderFinish(context);
    const Platform::ImageSurface& picture = PictureOf(context);

    // The ink of the capitals starts below the top of the line box at y = 3; its left edge is near x = 4
    // and it ends within the measured width.
    int top = 100, left = 1000, right = -1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            if ((picture.GetPixel(x, y) & 0xFF) < 0x80)
            {
                top = std::min(top, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR(3 + 3, top, 1);
    EXPECT_NEAR(4 + 1, left, 1);
    EXPECT_LT(right, 4 + int(mRenderer->MeasureText(u"Pad 12 \u00e9 Tempo", *font).width));
    EXPECT_TRUE(OrbTest::MatchesReference(picture, "text", 8));
}

} // namespace

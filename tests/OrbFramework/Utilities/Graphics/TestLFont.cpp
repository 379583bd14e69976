/*
 * Checks the process-wide font list. Get returns one shared font per face, size and style, looks
 * faces up without case, and clamps size and style before the lookup. Fonts stay listed after
 * callers release them and receive increasing unique IDs. Metrics read -1 until a measurement
 * renderer is installed, and are then taken from it once.
 */
#include "OrbFramework/Renderer/Support/RecordingRenderer.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include <gtest/gtest.h>

#include <limits>

using Orb::LFont;
using Orb::RCPtr;

// The font list is process-wide and keeps every font: each test uses faces of its own.

TEST(LFont, OneSharedFontPerFaceSizeAndStyle)
{
    const RCPtr<LFont> arial = LFont::Get(u"SharedFace", 9.0f, 0);
    const RCPtr<LFont> lower = LFont::Get(u"sharedface", 9.0f, 0);
    EXPECT_EQ(arial.Get(), lower.Get()) << "faces are looked up without case";
    EXPECT_EQ(lower->GetFace(), Orb::WString(u"SharedFace")) << "the first request decides the spelling";
    // Size and style are part of the key, so size 9.75 or style 1 makes a separate font.
    EXPECT_NE(LFont::Get(u"SharedFace", 9.75f, 0).Get(), arial.Get());
    EXPECT_NE(LFont::Get(u"SharedFace", 9.0f, 1).Get(), arial.Get());
    EXPECT_EQ(arial->GetSize(), 9.0f);
    EXPECT_EQ(arial->GetStyle(), 0);

    // Get returned one object for both spellings, so the two compare equal.
    EXPECT_FALSE(*arial != *lower);
    EXPECT_TRUE(*arial != *LFont::Get(u"SharedFace", 9.75f, 0));
    EXPECT_TRUE(*arial != *LFont::Get(u"OtherFace", 9.0f, 0));
}

TEST(LFont, IdsGrowAndReleasedFontsStayListed)
{
    const uint32_t listed = LFont::GetListCount();
    int32_t id;
    {
        const RCPtr<LFont> first = LFont::Get(u"IdFace", 12.0f, 0);
        const RCPtr<LFont> second = LFont::Get(u"IdFace", 12.0f, 2);
        id = first->GetUniqueID();
        EXPECT_GE(id, 1);
        // IDs are handed out consecutively, so the second new font gets the next number.
        EXPECT_EQ(second->GetUniqueID(), id + 1);
    }
    EXPECT_EQ(LFont::GetListCount(), listed + 2) << "the list keeps fonts nobody else holds";
    EXPECT_EQ(LFont::Get(u"IdFace", 12.0f, 0)->GetUniqueID(), id) << "the same object, not a new id";
    EXPECT_GT(LFont::Get(u"IdFace", 13.0f, 0)->GetUniqueID(), id + 1);
}

TEST(LFont, MetricsAreMeasuredOnceWhenARendererIsThere)
{
    const RCPtr<LFont> font = LFont::Get(u"MetricFace", 9.0f, 1);
    EXPECT_EQ(font->GetHeight(), -1) << "no renderer yet: unmeasured";
    EXPECT_FALSE(font->HasMetrics());

    RCPtr<OrbTest::RecordingRenderer> renderer(new OrbTest::RecordingRenderer());
    renderer->lineHeight = 15;
    renderer->ascent = -11;
    renderer->descent = 3;
    // For this scope, fonts measure with the recording renderer. The first metric read fills
    // ascent, height and descent in a single renderer call.
    OrbTest::ScopedMeasurementRenderer measuring(renderer);
    EXPECT_EQ(font->GetAscent(), -11);
    EXPECT_EQ(font->GetHeight(), 15);
    EXPECT_EQ(font->GetDescent(), 3);
    EXPECT_EQ(renderer->metricsCalls, 1);
    renderer->lineHeight = 99;
    EXPECT_EQ(font->GetHeight(), 15) << "measured once for the life of the font";
}

// Sizes and styles from skins and system settings are kept to what the text engines can draw.
TEST(LFont, SizesAndStylesAreLimited)
{
    const struct
    {
        float size;
        float kept;
    } sizes[] = {{9.75f, 9.75f},
                 {1.0f, 1.0f},
                 {LFont::kLargestSize, LFont::kLargestSize},
                 {1.6e6f, LFont::kLargestSize},
                 {3.5e7f, LFont::kLargestSize},
                 {std::numeric_limits<float>::infinity(), LFont::kLargestSize},
                 {1e-9f, LFont::kSmallestSize},
                 {0.0f, LFont::kSmallestSize},
                 {-4.0f, LFont::kSmallestSize},
                 {std::numeric_limits<float>::quiet_NaN(), LFont::kSmallestSize}};
    for (const auto& c : sizes)
        EXPECT_EQ(LFont::Get(u"LimitedFace", c.size, 0)->GetSize(), c.kept) << c.size;
    // 2e6 clamps to the same size as 1000, which shows the clamp runs before the lookup, so both
    // requests share one font.
    EXPECT_EQ(LFont::Get(u"LimitedFace", 2e6f, 0).Get(), LFont::Get(u"LimitedFace", 1000.0f, 0).Get());

    // Only the bold and italic bits make a style: 4 and up are not other families' faces.
    const std::pair<int32_t, int32_t> styles[] = {{0, 0},  {3, 3},  {4, 0},        {5, 1},
                                                  {14, 2}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& [style, kept] : styles)
        EXPECT_EQ(LFont::Get(u"LimitedFace", 9.0f, style)->GetStyle(), kept) << style;
}

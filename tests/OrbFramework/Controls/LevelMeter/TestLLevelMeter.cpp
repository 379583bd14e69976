// The level meter: the bar's extent on either axis, the peak mark placed from the skin's own positions,
// the clip light with and without latching, values set from outside, and meters that lack parts.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Controls/LevelMeter/LLevelMeter.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace OrbTest
{
namespace
{

using namespace Orb;

// Button parts get the fixture's button look and every other part the panel look, so only the clip
// light reacts to clicks like a button.
std::string Part(const std::string& cls, const std::string& name, int x, int y, int w, int h)
{
    return SubControl(cls, name, x, y, w, h, cls == "Framework.Button" ? "Fixture.Button" : "Fixture.Panel");
}

// A vertical meter with its peak mark travelling from y 90 up to y 10, and a horizontal one without a
// peak; "lowOnly" has no "peakHi", "noClip" no clip light.
const std::string kSkin = UiSkinDocument(
    MainControl(400, 200,
                SubControl("Framework.LevelMeter", "vertical", 10, 10, 20, 100, "Fixture.Back",
                           Part("Fixture.Panel", "activeOverlay", 0, 0, 20, 100) +
                               Part("Fixture.Panel", "peakLo", 0, 90, 20, 2) +
                               Part("Fixture.Panel", "peakHi", 0, 10, 20, 2) +
                               Part("Framework.Button", "clipButton", 0, 0, 20, 8)) +
                    SubControl("Framework.LevelMeter", "horizontal", 50, 10, 100, 20, "Fixture.Back",
                               Part("Fixture.Panel", "activeOverlay", 0, 0, 100, 20) +
                                   Part("Framework.Button", "clipButton", 92, 0, 8, 20)) +
                    SubControl("Framework.LevelMeter", "lowOnly", 50, 50, 100, 20, "Fixture.Back",
                               Part("Fixture.Panel", "activeOverlay", 0, 0, 100, 20) +
                                   Part("Fixture.Panel", "peakLo", 10, 0, 2, 20) +
                                   Part("Framework.Button", "clipButton", 92, 0, 8, 20)) +
                    SubControl("Framework.LevelMeter", "noClip", 50, 90, 100, 20, "Fixture.Back",
                               Part("Fixture.Panel", "activeOverlay", 0, 0, 100, 20))));

class LevelMeterTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(400, 200);
        ASSERT_TRUE(ui.Start(kSkin));
    }

    RCPtr<LLevelMeter> Meter(const std::string& path) { return ui.FindAs<LLevelMeter>(path); }
};

// Each case sets a level with peak 0 and checks the overlay's visibility and, when shown, its
// size. For vertical at 0.25 the overlay covers 100 × (1 − 0.25) = 75 pixels of height. For
// horizontal at 0.25 it covers 25 of 100 pixels of width. A share of 0.004 of 100 is 0.4 pixel and
// is expected hidden, on either axis. Infinite and NaN levels are expected hidden too.
TEST_F(LevelMeterTest, TheBarCoversTheLevelsShareOfTheLongAxis)
{
    struct Case
    {
        const char* meter;
        double level;
        bool shown;
        double width;
        double height;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Vertically the overlay covers what lies above the level.
    for (const Case& c : {Case{"vertical", 0.25, true, 20, 75}, Case{"horizontal", 0.25, true, 25, 20},
                          Case{"horizontal", 0.004, false, 0, 0}, Case{"vertical", 0.996, false, 0, 0},
                          Case{"horizontal", 1.0, true, 100, 20}, Case{"horizontal", inf, false, 0, 0},
                          Case{"vertical", -inf, false, 0, 0}, Case{"horizontal", std::nan(""), false, 0, 0}})
    {
        const RCPtr<LLevelMeter> meter = Meter(c.meter);
        ASSERT_TRUE(meter);
        // SetLevel takes the level and then the peak; the peak is kept at 0 here so no mark
        // interferes.
        EXPECT_EQ(meter->SetLevel(c.level, 0.0), S_OK);
        const RCPtr<LControl> overlay = ui.Find(std::string(c.meter) + "/activeOverlay");
        EXPECT_EQ(overlay->IsVisible(), c.shown) << c.meter << " " << c.level;
        if (c.shown)
        {
            EXPECT_EQ(overlay->GetWidth(), c.width) << c.meter << " " << c.level;
            EXPECT_EQ(overlay->GetHeight(), c.height) << c.meter << " " << c.level;
        }
    }
    EXPECT_TRUE(Meter("vertical")->IsVertical());
    EXPECT_FALSE(Meter("horizontal")->IsVertical());
}

TEST_F(LevelMeterTest, ThePeakMarkTravelsFromWhereTheSkinPutItTowardsItsHighEnd)
{
    const RCPtr<LLevelMeter> meter = Meter("vertical");
    const RCPtr<LControl> mark = ui.Find("vertical/peakLo");
    ASSERT_TRUE(meter->GetPeakMark());
    EXPECT_FALSE(mark->IsVisible());
    EXPECT_FALSE(ui.Find("vertical/peakHi")->IsVisible());
    struct Case
    {
        double peak;
        bool shown;
        double y;
    };
    // Peak 0 sits at the skin's y 90 and is not shown, peak 1 at the high end's y 10.
    for (const Case& c : {Case{0.5, true, 50}, Case{1.0, true, 10}, Case{0.25, true, 70}, Case{0.0, false, 0},
                          Case{0.004, false, 0}})
    {
        meter->SetLevel(0.5, c.peak);
        EXPECT_EQ(mark->IsVisible(), c.shown) << c.peak;
        if (c.shown)
            EXPECT_EQ(mark->GetY(), c.y) << c.peak;
    }
    // Without a high end there is no peak mark at all.
    EXPECT_FALSE(Meter("lowOnly")->GetPeakMark());
    // With no peak mark, even a peak of 0.5 leaves "lowOnly/peakLo" hidden.
    Meter("lowOnly")->SetLevel(0.5, 0.5);
    EXPECT_FALSE(ui.Find("lowOnly/peakLo")->IsVisible());
}

// SetLevels takes level, peak and clip count. Only a count that differs from the last one lights
// the light, so a repeated 3 turns it off. With latching on, a repeated 4 and a plain SetLevel
// keep it lit until the clip button is clicked. That click sends NID_CLIPLIGHT_UNLATCHED once.
TEST_F(LevelMeterTest, ANewClipCounterLightsTheClipLightUntilTheNextUpdateOrAClickWhenLatched)
{
    const RCPtr<LLevelMeter> meter = Meter("horizontal");
    const auto unlatched = ui.Record("horizontal", {u"NID_CLIPLIGHT_UNLATCHED"});
    meter->SetLevels(0.5, 0.0, 3);
    EXPECT_TRUE(meter->IsClipped());
    EXPECT_EQ(meter->GetClipCount(), 3);
    meter->SetLevels(0.5, 0.0, 3);
    EXPECT_FALSE(meter->IsClipped());
    EXPECT_EQ(meter->SetClipLatching(true), S_OK);
    meter->SetLevels(0.5, 0.0, 4);
    meter->SetLevels(0.5, 0.0, 4);
    meter->SetLevel(0.2, 0.0);
    EXPECT_TRUE(meter->IsClipped());
    ui.Click("horizontal/clipButton");
    EXPECT_FALSE(meter->IsClipped());
    EXPECT_EQ(unlatched->Count("NID_CLIPLIGHT_UNLATCHED"), 1u);
    ui.Click("horizontal/clipButton");
    EXPECT_EQ(unlatched->Count("NID_CLIPLIGHT_UNLATCHED"), 1u) << "an unlit light says nothing";
    // Switching latching off clears the light and the click no longer reaches the meter.
    meter->SetLevels(0.5, 0.0, 5);
    // Switching latching off while count 5 has the light lit turns it off. Count 6 lights it again
    // unlatched, and the click that follows sends no further notification.
    EXPECT_EQ(meter->SetClipLatching(false), S_OK);
    EXPECT_FALSE(meter->IsClipped());
    meter->SetLevels(0.5, 0.0, 6);
    ui.Click("horizontal/clipButton");
    EXPECT_EQ(unlatched->Count("NID_CLIPLIGHT_UNLATCHED"), 1u);
}

// The peak 0.5 shows the mark first. SetNormalizedValue(0.6) then gives an overlay height of 100 ×
// (1 − 0.6) = 40 and hides the mark.
TEST_F(LevelMeterTest, AValueSetFromOutsideRedrawsTheBarAndDropsThePeak)
{
    const RCPtr<LLevelMeter> meter = Meter("vertical");
    meter->SetLevel(0.1, 0.5);
    EXPECT_TRUE(ui.Find("vertical/peakLo")->IsVisible());
    meter->SetNormalizedValue(0.6);
    EXPECT_EQ(ui.Find("vertical/activeOverlay")->GetHeight(), 40.0);
    EXPECT_FALSE(ui.Find("vertical/peakLo")->IsVisible());
}

// "noClip" lacks a clip button, yet it still sizes its bar: 0.5 of 100 is 50. It never lights a
// clip light and refuses latching with E_FAIL.
TEST_F(LevelMeterTest, AMeterWithoutItsRequiredPartsFailsToInitializeAndStillTakesUpdates)
{
    const RCPtr<LLevelMeter> made = Meter("noClip");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->SetLevels(0.5, 0.5, 2), S_OK);
    EXPECT_FALSE(made->IsClipped());
    EXPECT_EQ(made->SetClipLatching(true), E_FAIL);
    EXPECT_EQ(ui.Find("noClip/activeOverlay")->GetWidth(), 50.0);

    // "bare" is made in code with no parts at all. Initialize fails, but OnCreated and SetLevels
    // succeed, and the level is still kept as the normalized value 0.7.
    const RCPtr<LLevelMeter> bare(new LLevelMeter(ui.Root().Get(), u"bare"));
    EXPECT_EQ(bare->Initialize(), E_FAIL);
    EXPECT_EQ(bare->OnCreated(), S_OK);
    EXPECT_EQ(bare->SetLevels(0.7, 0.3, 1), S_OK);
    EXPECT_EQ(bare->GetNormalizedValue(), 0.7);
    // Detaches the bare meter from the root it was created under.
    bare->SetParent(nullptr);
}

} // namespace
} // namespace OrbTest

// The slider: its thumb between the two markers, track clicks and holds, thumb drags on straight,
// upright and slanted tracks, values set during a drag, arrow keys, the wheel, focus looks, and a
// track whose markers coincide.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/Slider/LSlider.h"
#include "OrbFramework/objectbase/LHolder.h"

#include <gmock/gmock.h>

#include <cmath>

namespace OrbTest
{
namespace
{

using namespace Orb;

// A slider whose 20-pixel markers sit at (sx, sy) and (ex, ey).
std::string Slider(const std::string& name, int x, int y, int w, int h, int sx, int sy, int ex, int ey)
{
    // The markers are Buttons named thumbStart and thumbEnd inside the slider. On the horizontal
    // track, slider x 10 stands for value 0 and x 210 for value 1.
    return UiSubControl("Framework.Slider", name, x, y, w, h, "Fixture.Channel",
                        UiSubControl("Framework.Button", "thumbStart", sx, sy, 20, 20, "Fixture.Button") +
                            UiSubControl("Framework.Button", "thumbEnd", ex, ey, 20, 20, "Fixture.Button"));
}

// The track lengths are 200 pixels horizontal, 100 upright and a 100 by 100 diagonal; "flat" has
// both markers at the origin. focusHolder only serves to take focus away from a slider.
const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"300\" YSizeAbs=\"240\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    Slider("slider", 10, 10, 220, 20, 0, 0, 200, 0) + Slider("vslider", 250, 10, 20, 120, 0, 0, 0, 100) +
    Slider("dslider", 10, 60, 120, 120, 0, 0, 100, 100) + Slider("flat", 150, 200, 20, 20, 0, 0, 0, 0) +
    UiSubControl("Framework.Button", "focusHolder", 150, 60, 60, 30, "Fixture.Button") + "</SubControl>");

class SliderTest : public UiTest
{
protected:
    // Each test starts a fresh window from kSkin.
    void SetUp() override
    {
        ui.SetWindowSize(300, 240);
        ASSERT_TRUE(ui.Start(kSkin));
        slider = ui.FindAs<LSlider>("slider");
        // ThumbOf dereferences GetThumb, so every test needs the thumb.
        ASSERT_TRUE(slider && slider->GetThumb());
    }

    // A point of the slider given in its own coordinates, in the window's.
    PointI At(const char* name, int x, int y) const
    {
        // The offset is given relative to the control's window origin.
        const PointI origin = ui.OriginOf(name);
        return PointI(origin.x + x, origin.y + y);
    }
    PointI ThumbOf(const RCPtr<LSlider>& s) const
    {
        // The thumb position is truncated here, so expected values must already be whole pixels.
        return PointI(int32_t(s->GetThumb()->GetX()), int32_t(s->GetThumb()->GetY()));
    }

    RCPtr<LSlider> slider;
};

TEST_F(SliderTest, ANewSliderRangesOverAHundredAndTwentySevenWithItsThumbOnTheStart)
{
    EXPECT_EQ(slider->GetMinValue(), 0.0);
    EXPECT_EQ(slider->GetMaxValue(), 127.0);
    EXPECT_EQ(slider->GetNormalizedValue(), 0.0);
    EXPECT_EQ(ThumbOf(slider), PointI(0, 0));
    EXPECT_FALSE(ui.Find("slider/thumbStart")->IsVisible());
    EXPECT_FALSE(ui.Find("slider/thumbEnd")->IsVisible());
    EXPECT_TRUE(slider->GetThumb()->IsVisible());
    EXPECT_EQ(slider->GetMarkerAnchor(), PointI(10, 10));
    struct Case
    {
        double value;
        int32_t x;
    };
    // Value 1/3 is 66.67 pixels and is expected as 67, so the slider itself rounds the thumb; -1.0
    // is clamped to the start.
    for (const Case& c : {Case{0.5, 100}, Case{1.0, 200}, Case{0.25, 50}, Case{1.0 / 3.0, 67}, Case{-1.0, 0}})
    {
        slider->SetNormalizedValue(c.value);
        EXPECT_EQ(ThumbOf(slider), PointI(c.x, 0)) << c.value;
    }
}

TEST_F(SliderTest, AClickOnTheTrackStepsATenthTowardThePointButNotPastIt)
{
    struct Case
    {
        int32_t x; // in the slider, the marker anchor is 10
        double after;
    };
    // From 0.5 the thumb sits at slider x 110. A click at 180 steps a tenth to 0.6, and 20 steps
    // back to 0.4. At 125 the point is only 0.075 ahead, so the value stops on it at 115/200 =
    // 0.575. At 85 the point is 0.125 back, and a tenth lands at 0.4, short of it.
    for (const Case& c : {Case{180, 0.6}, Case{20, 0.4}, Case{125, 0.575}, Case{85, 0.4}})
    {
        slider->SetNormalizedValue(0.5);
        ui.Click(At("slider", c.x, 10));
        EXPECT_NEAR(slider->GetNormalizedValue(), c.after, 1e-12) << c.x;
        // The thumb x is 200 times the value, rounded.
        EXPECT_EQ(slider->GetThumb()->GetX(), std::round(200 * c.after));
    }
}

TEST_F(SliderTest, HoldingTheTrackRepeatsUntilTheThumbReachesThePointer)
{
    slider->SetNormalizedValue(0.5);
    const auto values = ui.Record("slider", {u"NID_VALUE_CHANGE"});
    ui.Press(At("slider", 180, 10));
    // The press itself leaves the value at 0.5; the first step comes between 280 and 350 ms.
    ui.Advance(280);
    EXPECT_EQ(slider->GetNormalizedValue(), 0.5) << "the first repeat waits 0.3 s";
    ui.Advance(70);
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.6, 1e-12);
    ui.Advance(120);
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.7, 1e-12) << "then every 0.1 s";
    // During that second the steps to 0.8 and then 0.85 run, and the thumb stops on the pointer at
    // 170/200. Later repeats change nothing.
    ui.Advance(1000);
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.85, 1e-12);
    ui.Release(At("slider", 180, 10));
    EXPECT_NEAR(slider->GetNormalizedValue(), 0.85, 1e-12);
    // The four changes are 0.6, 0.7, 0.8 and 0.85; neither the press nor the release adds one.
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 4u);
    EXPECT_FALSE(slider->IsTrackHeld());
}

TEST_F(SliderTest, DraggingTheThumbFollowsThePointerAndStopsAtTheEnds)
{
    const auto seen = ui.Record("slider", {u"NID_VALUE_CHANGE_CAPTURE", u"NID_VALUE_CHANGE"});
    // The pointer moves 50 along and 4 across the track; only the 50 counts, giving 50/200 = 0.25.
    ui.Drag(At("slider", 10, 10), At("slider", 60, 14));
    EXPECT_EQ(ThumbOf(slider), PointI(50, 0)) << "along the track only";
    EXPECT_DOUBLE_EQ(slider->GetNormalizedValue(), 0.25);
    // Dragging past the end to window x 299 clamps the thumb at 200 pixels and the value at 1.
    ui.Drag(At("slider", 60, 10), PointI(299, 20));
    EXPECT_EQ(ThumbOf(slider), PointI(200, 0));
    EXPECT_EQ(slider->GetNormalizedValue(), 1.0);
    std::vector<bool> captures;
    for (const auto& entry : seen->GetEntries())
        if (entry.id == "NID_VALUE_CHANGE_CAPTURE")
            captures.push_back(dynamic_cast<const LHolder<bool>*>(entry.parameter.Get())->Value());
    // Each drag sends a capture notification holding true at its start and false at its end, so
    // two drags give four entries in order.
    EXPECT_EQ(captures, (std::vector<bool>{true, false, true, false}));
    EXPECT_GE(seen->Count("NID_VALUE_CHANGE"), 2u) << "the value follows the drag as it goes";
}

TEST_F(SliderTest, ValuesSetDuringADragWaitForItsEndAndTheLastOneApplies)
{
    ui.Press(At("slider", 10, 10));
    ui.MoveTo(At("slider", 40, 10));
    ASSERT_TRUE(slider->IsDragging());
    // The pointer at slider x 40 holds the value at 30/200 = 0.15. Both set values wait, and at
    // release only the last, 0.7, applies, putting the thumb at 140.
    slider->SetNormalizedValue(0.2);
    slider->SetNormalizedValue(0.7);
    EXPECT_DOUBLE_EQ(slider->GetNormalizedValue(), 0.15);
    ui.Release(At("slider", 40, 10));
    EXPECT_DOUBLE_EQ(slider->GetNormalizedValue(), 0.7);
    EXPECT_EQ(ThumbOf(slider), PointI(140, 0));
}

TEST_F(SliderTest, UprightAndSlantedTracksProjectThePointerOntoTheirLine)
{
    const RCPtr<LSlider> upright = ui.FindAs<LSlider>("vslider");
    // The upright markers run from (0,0) to (0,100). The pointer moves 30 across and 50 along, and
    // only 50/100 counts.
    ui.Drag(At("vslider", 10, 10), At("vslider", 40, 60));
    EXPECT_EQ(ThumbOf(upright), PointI(0, 50));
    EXPECT_DOUBLE_EQ(upright->GetNormalizedValue(), 0.5);

    const RCPtr<LSlider> slanted = ui.FindAs<LSlider>("dslider");
    // Relative to the start anchor, the pointer is at (50, 30). Its projection on the diagonal is
    // ((50+30)/2, (50+30)/2) = (40, 40), which is 40 percent of the way to (100, 100).
    ui.Drag(At("dslider", 10, 10), At("dslider", 60, 40));
    EXPECT_EQ(ThumbOf(slanted), PointI(40, 40)) << "the foot of the perpendicular from (50, 30)";
    EXPECT_DOUBLE_EQ(slanted->GetNormalizedValue(), 0.4);
}

TEST_F(SliderTest, ArrowKeysStepByOneAndAnnounceTheirPressAndRelease)
{
    // Clicking at the start anchor hits the thumb and gives it focus.
    ui.Click(At("slider", 10, 10));
    ASSERT_TRUE(slider->GetThumb()->HasFocus());
    EXPECT_EQ(slider->GetShownLookIndex(), 1) << "the slider contains the focus";
    const auto seen =
        ui.Record("slider", {u"NID_VALUE_CHANGE_KEY_DOWN", u"NID_VALUE_CHANGE_KEY_UP", u"NID_VALUE_CHANGE"});
    // A run of key-downs of one key is bracketed by one KEY_DOWN and one KEY_UP notification. Each
    // key-down in between changes the raw value by 1, so three reach 3.
    ui.KeyDown("VKEY_RIGHT");
    ui.KeyDown("VKEY_RIGHT");
    ui.KeyDown("VKEY_RIGHT");
    ui.KeyUp("VKEY_RIGHT");
    EXPECT_EQ(seen->Ids(),
              (std::vector<std::string>{"NID_VALUE_CHANGE_KEY_DOWN", "NID_VALUE_CHANGE", "NID_VALUE_CHANGE",
                                        "NID_VALUE_CHANGE", "NID_VALUE_CHANGE_KEY_UP"}));
    EXPECT_DOUBLE_EQ(slider->GetValue(), 3.0);
    // A single down-arrow press lowers the value by one.
    ui.Key("VKEY_DOWN");
    EXPECT_DOUBLE_EQ(slider->GetValue(), 2.0);
    // Leaving while a key counts as held ends it without a key.
    seen->Clear();
    // Moving focus away while the key is held sends the closing KEY_UP anyway, with an empty
    // parameter.
    ui.KeyDown("VKEY_LEFT");
    ui.Click("focusHolder");
    EXPECT_EQ(seen->Ids(), (std::vector<std::string>{"NID_VALUE_CHANGE_KEY_DOWN", "NID_VALUE_CHANGE",
                                                     "NID_VALUE_CHANGE_KEY_UP"}));
    EXPECT_FALSE(seen->GetEntries().back().parameter);
    EXPECT_EQ(slider->GetShownLookIndex(), 0);
    slider->SetEnabled(false);
    // The look index is 0 when unfocused and 2 when disabled.
    EXPECT_EQ(slider->GetShownLookIndex(), 2);
}

TEST_F(SliderTest, TheWheelStepsByOneEitherWay)
{
    struct Case
    {
        uint32_t direction;
        bool vertical;
        double value;
    };
    // Directions 1 and 3 raise the value by one and 0 and 2 lower it. The cases run on one slider,
    // so the value alternates 1, 0, 1, 0.
    for (const Case& c : {Case{1, true, 1.0}, Case{0, true, 0.0}, Case{3, false, 1.0}, Case{2, false, 0.0}})
    {
        const ConstRCPtr<LMouseWheelParam> step = LMouseWheelParam::Create(PointI(0, 0), 0, c.direction);
        EXPECT_EQ(c.vertical ? slider->OnVerticalWheel(step) : slider->OnHorizontalWheel(step), 0);
        EXPECT_DOUBLE_EQ(slider->GetValue(), c.value) << c.direction;
    }
}

TEST_F(SliderTest, MarkersInOnePlaceNeverDivideByZero)
{
    const RCPtr<LSlider> flat = ui.FindAs<LSlider>("flat");
    const auto values = ui.Record("flat", {u"NID_VALUE_CHANGE"});
    // With both markers in one place the track has no length. Stepping, dragging and holding all
    // leave the value at 0 and send no change.
    flat->StepToward(PointI(15, 15));
    ui.Drag(At("flat", 10, 10), At("flat", 19, 19));
    ui.Press(At("flat", 10, 10));
    ui.Advance(500);
    ui.Release(At("flat", 10, 10));
    EXPECT_EQ(flat->GetNormalizedValue(), 0.0);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 0u);
    // A set value is kept even though the thumb cannot leave the origin.
    flat->SetNormalizedValue(0.5);
    EXPECT_EQ(ThumbOf(flat), PointI(0, 0));
    EXPECT_EQ(flat->GetNormalizedValue(), 0.5);
    // Every recorded entry, including any added by the set value, must hold a finite number.
    for (const auto& entry : values->GetEntries())
        EXPECT_TRUE(std::isfinite(entry.value));
}

// A slider that keeps what its Initialize answered.
class RecordingSlider : public LSlider
{
public:
    RecordingSlider(LControl* parent, const WString& name) : LSlider(parent, name) {}
    // The base result is stored and returned unchanged.
    int32_t Initialize() override { return initialized = LSlider::Initialize(); }
    // The starting value is neither S_OK nor E_FAIL, so a slider whose Initialize never ran fails
    // its case.
    int32_t initialized = 1;
};

// The markers make the track: a skin without both fails Initialize, and the slider still moves by the
// wheel without touching a thumb or a marker it does not have.
TEST(SliderMarkers, ASliderWithoutBothMarkersFailsItsInitialization)
{
    const std::string start = UiSubControl("Framework.Button", "thumbStart", 0, 0, 20, 20, "Fixture.Button");
    const std::string end = UiSubControl("Framework.Button", "thumbEnd", 80, 0, 20, 20, "Fixture.Button");
    struct Case
    {
        const char* name;
        std::string markers;
        int32_t result;
    };
    // Only the slider that has both markers initializes successfully.
    const Case cases[] = {{"both", start + end, S_OK},
                          {"none", "", E_FAIL},
                          {"startOnly", start, E_FAIL},
                          {"endOnly", end, E_FAIL}};
    std::string sliders;
    int y = 0;
    // The y += 25 stacks the sliders at 25, 50, 75 and 100 inside the 200-pixel panel.
    for (const Case& c : cases)
        sliders += UiSubControl("Test.Slider", c.name, 0, y += 25, 100, 20, "Fixture.Channel", c.markers);
    UiFixture ui;
    ui.AddClass(u"Test.Slider", &CreateFrameworkControl<RecordingSlider>);
    ASSERT_TRUE(ui.Start(UiSkinDocument("<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" "
                                        "XSizeAbs=\"200\" YSizeAbs=\"200\"><Skin Name=\"m\" "
                                        "LookList=\"Fixture.Back\"/>" +
                                        sliders + "</SubControl>")));
    for (const Case& c : cases)
    {
        const auto slider = ui.FindAs<RecordingSlider>(c.name);
        ASSERT_TRUE(slider) << c.name;
        EXPECT_EQ(slider->initialized, c.result) << c.name;
        // Even after a failed Initialize, one wheel step from 0 brings the value to 1. StepToward
        // must then run without markers, and no assertion follows it.
        EXPECT_EQ(slider->OnVerticalWheel(LMouseWheelParam::Create(PointI(0, 0), 0, 1)), 0) << c.name;
        EXPECT_EQ(slider->GetValue(), 1.0) << c.name;
        slider->StepToward(PointI(90, 10));
    }
}

} // namespace
} // namespace OrbTest

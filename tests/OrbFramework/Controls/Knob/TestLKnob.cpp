// The knob: create params and their angles (including ones that are not finite), the frame count and
// the full range computed from it, the linear and radial gestures, values held back during a drag, keys,
// wheel and the focus and disabled overlays.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/Knob/LKnob.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/objectbase/LHolder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

// A knob whose Ctrl key is always held: the fine linear gesture.
class FineKnob : public LKnob
{
public:
    using LKnob::LKnob;

protected:
    // Answering true here makes every drag on this class a fine one without sending any modifier
    // keys.
    bool IsFineAdjustHeld() const override { return true; }
};

std::string Knob(const std::string& name, int x, int y, int size, const std::string& looks,
                 const std::string& params = "", const std::string& cls = "Framework.Knob")
{
    return SubControl(cls, name, x, y, size, size, looks, "", params);
}

// Four frames, the empty entry, a focus overlay and a disabled overlay.
const std::string kOverlayLooks =
    "<LookList Name=\"Test.Knob\" NumLooks=\"7\"><Look Name=\"fixtureButton0\" Index=\"0\"/>"
    "<Look Name=\"fixtureButton1\" Index=\"1\"/><Look Name=\"fixtureButton2\" Index=\"2\"/>"
    "<Look Name=\"fixtureButton3\" Index=\"3\"/><Look Name=\"fixtureButton7\" Index=\"5\"/>"
    "<Look Name=\"fixtureButton13\" Index=\"6\"/></LookList>";

// The knobs differ by looks and create params. lin, fine and tiny set a 128-pixel linear range,
// while auto14 and auto3 leave it to be derived from their 14 and 3 frames. bare has no looks, and
// one asks for a 1-pixel range. radial, neg and huge set angles: huge's are ±1e17 with a negative
// fine multiplier, and tiny's multiplier of 1e-320 is subnormal.
const std::string kSkin = WithLookLists(
    UiSkinDocument(MainControl(
        400, 320,
        Knob("lin", 20, 150, 40, "Fixture.Button", CreateParam("LINEAR_GESTURE_FULL_RANGE", "128")) +
            Knob("fine", 20, 250, 40, "Fixture.Button", CreateParam("LINEAR_GESTURE_FULL_RANGE", "128"),
                 "Test.FineKnob") +
            Knob("auto14", 70, 20, 20, "Fixture.Button") + Knob("auto3", 100, 20, 20, "Fixture.Channel") +
            Knob("bare", 130, 20, 20, "") +
            Knob("one", 160, 20, 20, "Fixture.Button", CreateParam("LINEAR_GESTURE_FULL_RANGE", "1")) +
            Knob("radial", 200, 20, 100, "Fixture.Button",
                 CreateParam("RADIAL_GESTURE_START_ANGLE", "225") +
                     CreateParam("RADIAL_GESTURE_END_ANGLE", "135")) +
            Knob("neg", 310, 20, 20, "Fixture.Button",
                 CreateParam("RADIAL_GESTURE_START_ANGLE", "-90") +
                     CreateParam("RADIAL_GESTURE_END_ANGLE", "90")) +
            Knob("huge", 340, 20, 20, "Fixture.Button",
                 CreateParam("RADIAL_GESTURE_START_ANGLE", "1e17") +
                     CreateParam("RADIAL_GESTURE_END_ANGLE", "-1e17") +
                     CreateParam("FINE_ADJUST_MULTIPLIER", "-3")) +
            Knob("overlay", 200, 150, 40, "Test.Knob") +
            Knob("tiny", 100, 250, 40, "Fixture.Button",
                 CreateParam("LINEAR_GESTURE_FULL_RANGE", "128") +
                     CreateParam("FINE_ADJUST_MULTIPLIER", "1e-320"),
                 "Test.FineKnob"))),
    kOverlayLooks);

class KnobTest : public UiTest
{
protected:
    void SetUp() override
    {
        // Registered before Start, which loads the skin that names this class.
        ui.AddClass(u"Test.FineKnob", &CreateFrameworkControl<FineKnob>);
        ui.SetWindowSize(400, 320);
        ASSERT_TRUE(ui.Start(kSkin));
    }

    RCPtr<LKnob> KnobAt(const std::string& path)
    {
        RCPtr<LKnob> knob = ui.FindAs<LKnob>(path);
        // EXPECT rather than ASSERT so that the function can still return; the message names the
        // missing path.
        EXPECT_TRUE(knob) << path;
        return knob;
    }

    // Press at the point, move one pixel further along the same line from the centre, release.
    double TurnTo(const std::string& path, PointI point)
    {
        const PointI centre = ui.CenterOf(path);
        // Each coordinate moves one pixel away from the centre by the sign of its offset. For
        // example, with centre (50,50) the point (50,90) gives (50,91). A coordinate equal to the
        // centre's stays put.
        const PointI beyond(point.x + (point.x > centre.x) - (point.x < centre.x),
                            point.y + (point.y > centre.y) - (point.y < centre.y));
        ui.Press(point);
        ui.MoveTo(beyond);
        ui.Release(beyond);
        return KnobAt(path)->GetNormalizedValue();
    }
};

TEST(KnobAngles, AreBroughtIntoAFullTurnWithoutLoopingOnAnyInput)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double in;
        double out;
    };
    // Inputs wrap into one turn: -90 gives 270, 725 (two turns plus 5) gives 5, and -725 gives
    // 355. 1e17 and -1e17 still wrap, to 280 and 80. Infinities, NaN and ±1e300 give 0. -1e-20
    // must give 0 rather than 360, because adding 360 to it rounds to exactly 360.
    for (const Case& c : {Case{-90, 270}, Case{0, 0}, Case{360, 0}, Case{725, 5}, Case{-725, 355},
                          Case{inf, 0}, Case{-inf, 0}, Case{std::nan(""), 0}, Case{-1e-20, 0},
                          Case{1e17, 280}, Case{-1e17, 80}, Case{1e300, 0}, Case{-1e300, 0}})
    {
        const double a = LKnob::NormalizeAngle(c.in);
        EXPECT_DOUBLE_EQ(a, c.out) << c.in;
        // Whatever the input, the result lies in [0, 360).
        EXPECT_TRUE(a >= 0.0 && a < 360.0) << c.in;
    }
}

TEST_F(KnobTest, CreateParamsChooseTheGestureAndTheFramesTheFullRange)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        double start;
        double end;
        int32_t frames;
        int32_t fullRange;
        double fine;
    };
    // Mode 0 is linear and 1 is radial. For the derived ranges, 128 / 14 ≈ 9.14 rounds to 9 and 9
    // × 14 = 126, while 128 / 3 ≈ 42.67 rounds to 43 and 43 × 3 = 129. neg's -90 reads as 270, and
    // huge's angles match NormalizeAngle. huge's -3 multiplier reads as 0.25.
    const Case cases[] = {
        {"lin", 0, 0, 0, 14, 128, 0.25},
        // 128 / 14 rounds to 9 pixels a frame; 128 / 3 to 43.
        {"auto14", 0, 0, 0, 14, 126, 0.25},
        {"auto3", 0, 0, 0, 3, 129, 0.25},
        // No frames to share the range among, and a range of one pixel: both still step.
        {"bare", 0, 0, 0, 0, 128, 0.25},
        {"one", 0, 0, 0, 14, 2, 0.25},
        {"radial", 1, 225, 135, 14, 0, 0.25},
        {"neg", 1, 270, 90, 14, 0, 0.25},
        {"huge", 1, 280, 80, 14, 0, 0.25},
        {"overlay", 0, 0, 0, 4, 128, 0.25},
        // So small that the fine steps would be endless: the default.
        {"tiny", 0, 0, 0, 14, 128, 0.25},
    };
    for (const Case& c : cases)
    {
        const RCPtr<LKnob> knob = KnobAt(c.name);
        ASSERT_TRUE(knob);
        EXPECT_EQ(knob->GetGestureMode(), c.mode) << c.name;
        EXPECT_DOUBLE_EQ(knob->GetStartAngle(), c.start) << c.name;
        EXPECT_DOUBLE_EQ(knob->GetEndAngle(), c.end) << c.name;
        EXPECT_EQ(knob->GetFrameCount(), c.frames) << c.name;
        EXPECT_EQ(knob->GetLinearFullRange(), c.fullRange) << c.name;
        EXPECT_EQ(knob->GetFineAdjustMultiplier(), c.fine) << c.name;
        EXPECT_EQ(knob->GetMaxValue(), 127.0) << c.name;
    }
    // The centre is in the knob's own coordinates: half of its 100-pixel size.
    EXPECT_EQ(KnobAt("radial")->GetCentre(), PointI(50, 50));
}

TEST_F(KnobTest, TheValueShowsItsFrame)
{
    const RCPtr<LKnob> knob = KnobAt("lin");
    const PointI origin = ui.OriginOf("lin");
    // The frames agree with rounding value × 13 over 14 frames: 0.5 gives 6.5 and frame 7, 0.53
    // gives 6.89 and frame 7, and 0.04 gives 0.52 and frame 1.
    for (const auto& [value, frame] : {std::pair{0.0, 0}, {0.5, 7}, {0.53, 7}, {1.0, 13}, {0.04, 1}})
    {
        knob->SetNormalizedValue(value);
        EXPECT_EQ(knob->GetShownLookIndex(), frame) << value;
        // The fixture gives each frame its own colour, so the pixel at (2,2) shows which frame is
        // painted.
        EXPECT_EQ(ui.Pixel(origin.x + 2, origin.y + 2), kButtonLookColors[frame]) << value;
    }
}

TEST_F(KnobTest, ALinearDragOverTheFullRangeTurnsItAllTheWay)
{
    const RCPtr<LKnob> knob = KnobAt("lin");
    const auto capture = ui.Record("lin", {u"NID_VALUE_CHANGE_CAPTURE"});
    const PointI centre = ui.CenterOf("lin");
    // Each pixel is one step of 1/127, so 127 pixels spans the whole 0 to 127 value range.
    ui.Drag(centre, PointI(centre.x + 127, centre.y));
    EXPECT_EQ(knob->GetNormalizedValue(), 1.0);
    ui.Drag(centre, PointI(centre.x - 127, centre.y));
    EXPECT_EQ(knob->GetNormalizedValue(), 0.0);
    // Up increases; a diagonal that is mostly upward counts as upward.
    ui.Drag(centre, PointI(centre.x, centre.y - 127));
    EXPECT_EQ(knob->GetNormalizedValue(), 1.0);
    // Starting from 127, moving down 64 pixels leaves 63, which is 63/127.
    ui.Drag(centre, PointI(centre.x, centre.y + 64));
    EXPECT_DOUBLE_EQ(knob->GetNormalizedValue(), 63.0 / 127.0);
    // Four drags make eight capture notifications, a start and an end for each drag. The parameter
    // is true on starts (even entries) and false on ends.
    ASSERT_EQ(capture->GetEntries().size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        const auto* held = dynamic_cast<const LHolder<bool>*>(capture->GetEntries()[i].parameter.Get());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->Value(), i % 2 == 0) << i;
    }
}

TEST_F(KnobTest, WithCtrlHeldTheSameDragMovesAQuarterAsFarInFinerSteps)
{
    // tiny's 1e-320 multiplier reads as 0.25, so both knobs should drag identically.
    for (const char* name : {"fine", "tiny"})
    {
        const RCPtr<LKnob> knob = KnobAt(name);
        const PointI centre = ui.CenterOf(name);
        ui.Drag(centre, PointI(centre.x + 127, centre.y));
        const double value = knob->GetNormalizedValue();
        // In fine mode the 128-pixel range stretches to 512 pixels, which gives 511 steps. A
        // 127-pixel drag reaches 127/511 ≈ 0.2485, which is within one step of a quarter.
        EXPECT_NEAR(value, 0.25, 1.0 / 511.0) << name;
        EXPECT_DOUBLE_EQ(value * 511.0, std::round(value * 511.0)) << name << ": steps of 1/511";
    }
}

TEST_F(KnobTest, TheRadialGestureSetsTheValueFromThePointersAngle)
{
    // Value 0 at the lower left (225 degrees), 1 at the lower right (135), the gap at the bottom.
    const PointI c = ui.CenterOf("radial");
    struct Case
    {
        PointI point;
        double value;
        const char* where;
    };
    // Angles are measured from the lower left through the top, across 270 degrees. Left is 45 of
    // them, up is 135 (0.5) and right is 225. The bottom gap goes to the nearer end, and exactly
    // down goes to 1.
    for (const Case& k :
         {Case{{c.x, c.y - 40}, 0.5, "up"}, Case{{c.x, c.y + 40}, 1.0, "down, middle of the gap"},
          Case{{c.x - 3, c.y + 40}, 0.0, "a little left of down"},
          Case{{c.x + 3, c.y + 40}, 1.0, "a little right of down"},
          Case{{c.x - 40, c.y}, 45.0 / 270.0, "left"}, Case{{c.x + 40, c.y}, 225.0 / 270.0, "right"}})
        EXPECT_NEAR(TurnTo("radial", k.point), k.value, 0.01) << k.where;
}

TEST_F(KnobTest, AValueSetDuringADragWaitsForItsEnd)
{
    const RCPtr<LKnob> knob = KnobAt("lin");
    const PointI centre = ui.CenterOf("lin");
    ui.Press(centre);
    ui.MoveTo(PointI(centre.x + 10, centre.y));
    const double dragged = knob->GetNormalizedValue();
    // A 10-pixel move is 10 steps of 1/127.
    EXPECT_DOUBLE_EQ(dragged, 10.0 / 127.0);
    // While the pointer holds the knob, the setter returns the dragged value and parks 0.6 as
    // pending instead of applying it.
    EXPECT_EQ(knob->SetNormalizedValue(0.6), dragged);
    EXPECT_EQ(knob->GetPendingValue(), 0.6);
    ui.MoveTo(PointI(centre.x + 20, centre.y));
    EXPECT_DOUBLE_EQ(knob->GetNormalizedValue(), 20.0 / 127.0);
    ui.Release(PointI(centre.x + 20, centre.y));
    // Release applies the pending value and resets it to -1.
    EXPECT_EQ(knob->GetNormalizedValue(), 0.6);
    EXPECT_EQ(knob->GetPendingValue(), -1.0);
}

TEST_F(KnobTest, ArrowKeysAndTheWheelStepByOne)
{
    const RCPtr<LKnob> knob = KnobAt("lin");
    // The knob needs the focus for the key presses below to reach it.
    ASSERT_EQ(knob->SetFocus(true), S_OK);
    const auto keys = ui.Record("lin", {u"NID_VALUE_CHANGE_KEY_DOWN", u"NID_VALUE_CHANGE_KEY_UP"});
    ui.KeyDown("VKEY_RIGHT");
    ui.KeyDown("VKEY_UP");
    ui.KeyUp("VKEY_UP");
    // Right and up each add one, so the value is 2.
    EXPECT_DOUBLE_EQ(knob->GetValue(), 2.0);
    ui.KeyDown("VKEY_LEFT");
    EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
    ui.Key("Shift+VKEY_RIGHT");
    EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0) << "a modified arrow is not the knob's";
    // Losing the focus while an arrow counts as held ends the key with no parameter.
    KnobAt("auto14")->SetFocus(true);
    EXPECT_THAT(keys->Ids(), ElementsAre("NID_VALUE_CHANGE_KEY_DOWN", "NID_VALUE_CHANGE_KEY_UP",
                                         "NID_VALUE_CHANGE_KEY_DOWN", "NID_VALUE_CHANGE_KEY_UP"));
    // Entry 1 comes from a real key-up and carries a parameter. Entry 3, sent by the focus loss,
    // carries none.
    EXPECT_TRUE(keys->GetEntries()[1].parameter);
    EXPECT_FALSE(keys->GetEntries()[3].parameter);
    struct Case
    {
        bool vertical;
        uint32_t direction;
        double step;
    };
    // Directions 1 and 3 step up, and 0 and 2 step down, on the vertical and horizontal handlers
    // respectively. Each handled call returns 0.
    for (const Case& c : {Case{true, 1, 1.0}, Case{true, 0, -1.0}, Case{false, 3, 1.0}, Case{false, 2, -1.0}})
    {
        const double before = knob->GetValue();
        const auto wheel = LMouseWheelParam::Create(PointI(0, 0), 0, c.direction);
        EXPECT_EQ(c.vertical ? knob->OnVerticalWheel(wheel) : knob->OnHorizontalWheel(wheel), 0);
        EXPECT_DOUBLE_EQ(knob->GetValue(), before + c.step) << c.direction;
    }
}

TEST_F(KnobTest, OverlayImagesLieOverEveryFrameWhileTheStateHolds)
{
    const RCPtr<LKnob> knob = KnobAt("overlay");
    // Empty bitmaps, used only to compare which image each frame carries.
    const RCPtr<LBitmap> focusImage(new LBitmap());
    const RCPtr<LBitmap> disabledImage(new LBitmap());
    // Looks 5 and 6 are the focus and disabled overlays from kOverlayLooks, and look 4 is the
    // empty entry.
    knob->GetLook(5)->SetImage(focusImage, 0, false);
    knob->GetLook(6)->SetImage(disabledImage, 0, false);
    const auto framesShow = [&](const RCPtr<LBitmap>& image)
    {
        for (int32_t frame = 0; frame < 4; ++frame)
        {
            const RCPtr<LVisualPart>& part = knob->GetLook(frame)->GetImagePart();
            // With an image, a frame fails if it lacks an image part or carries a different
            // bitmap. With null, any image part fails.
            if (image ? !part || part->GetBitmap() != image : static_cast<bool>(part))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(framesShow(nullptr));
    knob->SetFocus(true);
    EXPECT_TRUE(framesShow(focusImage));
    // Moving the focus to another knob removes the focus overlay from all four frames.
    KnobAt("lin")->SetFocus(true);
    EXPECT_TRUE(framesShow(nullptr));
    // Disabling puts the disabled overlay on every frame, and enabling again removes it.
    knob->SetEnabled(false);
    EXPECT_TRUE(framesShow(disabledImage));
    knob->SetEnabled(true);
    EXPECT_TRUE(framesShow(nullptr));
}

} // namespace
} // namespace OrbTest

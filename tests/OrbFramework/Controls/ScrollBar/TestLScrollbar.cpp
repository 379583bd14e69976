// The scroll bar: thumb geometry, arrows, channel paging, thumb dragging, keys, ranges, and bars whose
// skin lacks parts or whose channel is shorter than the thumb.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/ScrollBar/LScrollbar.h"

#include <gmock/gmock.h>

#include <cfenv>
#include <cmath>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Box(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                const std::string& looks, const std::string& inner = "")
{
    return "<SubControl Class=\"" + cls + "\" Name=\"" + name + "\" XPositionAbs=\"" + std::to_string(x) +
           "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" + std::to_string(w) +
           "\" YSizeAbs=\"" + std::to_string(h) + "\"><Skin Name=\"s\" LookList=\"" + looks + "\"/>" + inner +
           "</SubControl>";
}

// A bar with its arrows at both ends of the long side and the channel between them.
std::string Bar(const std::string& name, int x, int y, bool vertical, int length)
{
    const int channel = length - 32;
    const std::string thumb = Box("Framework.Button", "thumb", 0, 0, 16, 16, "Fixture.Button");
    const std::string parts =
        vertical ? Box("Framework.Button", "dec", 0, 0, 16, 16, "Fixture.Button") +
                       Box("Fixture.Panel", "channel", 0, 16, 16, channel, "Fixture.Channel", thumb) +
                       Box("Framework.Button", "inc", 0, 16 + channel, 16, 16, "Fixture.Button")
                 : Box("Framework.Button", "dec", 0, 0, 16, 16, "Fixture.Button") +
                       Box("Fixture.Panel", "channel", 16, 0, channel, 16, "Fixture.Channel", thumb) +
                       Box("Framework.Button", "inc", 16 + channel, 0, 16, 16, "Fixture.Button");
    return Box("Framework.ScrollBar", name, x, y, vertical ? 16 : length, vertical ? length : 16,
               "Fixture.Panel", parts);
}

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"400\" YSizeAbs=\"260\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    Bar("vbar", 10, 10, true, 200) + Bar("hbar", 40, 10, false, 200) + Bar("short", 300, 10, true, 42) +
    Box("Framework.ScrollBar", "bare", 300, 100, 16, 100, "Fixture.Panel") +
    Box("Framework.Button", "focusHolder", 40, 200, 60, 30, "Fixture.Button") + "</SubControl>");

// The vertical bar's channel starts at y 26 of the window (bar at 10, arrow 16 high) and is 168 long.
constexpr int kChannelTop = 26;

class ScrollbarTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(400, 260);
        ASSERT_TRUE(ui.Start(kSkin));
        vbar = ui.FindAs<LScrollbar>("vbar");
        hbar = ui.FindAs<LScrollbar>("hbar");
        ASSERT_TRUE(vbar && hbar);
    }

    double ThumbY() { return vbar->GetThumb()->GetY(); }

    RCPtr<LScrollbar> vbar;
    RCPtr<LScrollbar> hbar;
};

TEST_F(ScrollbarTest, ANewBarRangesOverAHundredWithItsThumbAtTheStart)
{
    EXPECT_EQ(vbar->GetMinValue(), 0.0);
    EXPECT_EQ(vbar->GetMaxValue(), 100.0);
    EXPECT_EQ(vbar->GetNormalizedValue(), 0.0);
    EXPECT_TRUE(vbar->IsVertical());
    EXPECT_FALSE(hbar->IsVertical());
    EXPECT_EQ(ThumbY(), 0.0);
    EXPECT_EQ(hbar->GetThumb()->GetX(), 0.0);
    // A tenth of the 168-pixel channel, rounded; never shorter than the thumb is thick.
    EXPECT_EQ(vbar->GetThumbLength(), 17.0);
    EXPECT_EQ(vbar->GetThumb()->GetHeight(), 17.0);
    EXPECT_EQ(vbar->GetMinimumThumbLength(), 16.0);
    vbar->SetThumbFraction(0.01);
    vbar->UpdateThumbSize();
    EXPECT_EQ(vbar->GetThumb()->GetHeight(), 16.0);
    for (const char* part : {"vbar", "vbar/dec", "vbar/inc", "vbar/channel", "vbar/channel/thumb"})
        EXPECT_TRUE(ui.Find(part)->IsNotFocusable()) << part;
}

TEST_F(ScrollbarTest, TheThumbSitsAtTheValuesShareOfTheFreeTrack)
{
    const auto values = ui.Record("vbar", {u"NID_VALUE_CHANGE"});
    struct Case
    {
        double value;
        double stored;
        double thumbY;
    };
    // The free track is 168 - 17 = 151 pixels; positions round half away from zero.
    for (const Case& c : {Case{0.5, 0.5, 76.0}, Case{0.5, 0.5, 76.0}, Case{1.0, 1.0, 151.0},
                          Case{1.7, 1.0, 151.0}, Case{-0.2, 0.0, 0.0}, Case{0.25, 0.25, 38.0}})
    {
        EXPECT_EQ(vbar->SetNormalizedValue(c.value), c.stored) << c.value;
        EXPECT_EQ(ThumbY(), c.thumbY) << c.value;
        EXPECT_EQ(ui.OriginOf("vbar/channel/thumb").y, kChannelTop + int(c.thumbY)) << c.value;
    }
    // The repeated 0.5 and the clamped 1.7 changed nothing and said nothing.
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 4u);
}

TEST_F(ScrollbarTest, ArrowsStepByALineAndRepeatWhileHeld)
{
    ui.Click("vbar/inc");
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.02);
    ui.Click("vbar/dec");
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.0);
    const auto values = ui.Record("vbar", {u"NID_VALUE_CHANGE"});
    ui.Press("vbar/inc");
    ui.Advance(297);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 1u);
    ui.Advance(33);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 2u);
    ui.Release("vbar/inc");
    vbar->SetNormalizedValue(0.99);
    ui.Click("vbar/inc");
    ui.Click("vbar/inc");
    EXPECT_EQ(vbar->GetNormalizedValue(), 1.0);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 4u) << "one to 0.99, one to 1.0, none past it";
}

TEST_F(ScrollbarTest, HoldingInTheChannelPagesTowardThePointerUntilTheThumbReachesIt)
{
    const auto values = ui.Record("vbar", {u"NID_VALUE_CHANGE"});
    const PointI pointer(18, kChannelTop + 100);
    ui.Press(pointer);
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.2);
    EXPECT_EQ(vbar->GetPagingDirection(), 2);
    // The part between the thumb and the channel's end shows the clicked look, the rest the normal one.
    const int thumbEnd = kChannelTop + int(ThumbY() + vbar->GetThumbLength());
    EXPECT_EQ(ui.Pixel(12, thumbEnd + 3), kChannelColors[1]);
    EXPECT_EQ(ui.Pixel(12, kChannelTop + int(ThumbY()) - 3), kChannelColors[0]);
    ui.Advance(396);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 1u);
    ui.Advance(33);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 2u);
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.4);
    ui.Advance(198);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 2u);
    ui.Advance(33);
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.6);
    // The thumb (91..108) is under the pointer now: no further page.
    ui.Advance(2000);
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.6);
    ui.Release(pointer);
    EXPECT_EQ(vbar->GetPagingDirection(), 0);
    EXPECT_EQ(vbar->GetIdleRequestCount(), 0);
    EXPECT_EQ(ui.Pixel(12, kChannelTop + 150), kChannelColors[0]);
    // A press on the thumb pages nowhere.
    ui.Press(PointI(18, kChannelTop + 100));
    EXPECT_EQ(vbar->GetPagingDirection(), 0);
    ui.Release(PointI(18, kChannelTop + 100));
    // Before the thumb: back by a page.
    ui.Click(PointI(18, kChannelTop + 20));
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.4);
}

TEST_F(ScrollbarTest, DuringAThumbDragTheLastValueSetByCodeWaitsForTheRelease)
{
    const PointI grab(18, kChannelTop + 5);
    ui.Press(grab);
    ui.MoveTo(PointI(18, kChannelTop + 7));
    ASSERT_TRUE(vbar->IsDragging());
    ui.MoveTo(PointI(18, kChannelTop + 5 + 76));
    EXPECT_EQ(ThumbY(), 76.0);
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 76.0 / 151.0);
    for (const double value : {0.1, 0.7, 0.3})
        EXPECT_DOUBLE_EQ(vbar->SetNormalizedValue(value), 76.0 / 151.0);
    EXPECT_EQ(ThumbY(), 76.0);
    // Past the end the thumb stops at the end of the track.
    ui.MoveTo(PointI(18, kChannelTop + 300));
    EXPECT_EQ(ThumbY(), 151.0);
    EXPECT_EQ(vbar->GetNormalizedValue(), 1.0);
    ui.Release(PointI(18, kChannelTop + 300));
    EXPECT_FALSE(vbar->IsDragging());
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.3);
    EXPECT_EQ(ThumbY(), 45.0);
}

TEST_F(ScrollbarTest, EachBarServesTheKeysOfItsAxisWhileVisible)
{
    struct Case
    {
        const char* key;
        double vertical;   // value of the vertical bar after the key, from 0.5
        double horizontal; // of the horizontal bar
    };
    const Case cases[] = {
        {"VKEY_UP", 0.48, 0.5},    {"VKEY_DOWN", 0.52, 0.5},  {"VKEY_LEFT", 0.5, 0.48},
        {"VKEY_RIGHT", 0.5, 0.52}, {"VKEY_PAGEUP", 0.3, 0.5}, {"VKEY_PAGEDN", 0.7, 0.5},
        {"VKEY_HOME", 0.0, 0.0},   {"VKEY_END", 1.0, 1.0},    {"Ctrl+VKEY_HOME", 0.5, 0.5},
        {"VKEY_SPACE", 0.5, 0.5},
    };
    ASSERT_GE(ui.Find("focusHolder")->SetFocus(true), 0);
    // Every visible bar of the parent is offered the key until one uses it.
    ui.Find("short")->SetVisible(false);
    ui.Find("bare")->SetVisible(false);
    for (const Case& c : cases)
    {
        // One bar at a time: a hidden bar serves no key.
        for (const bool verticalShown : {true, false})
        {
            vbar->SetVisible(verticalShown);
            hbar->SetVisible(!verticalShown);
            vbar->SetNormalizedValue(0.5);
            hbar->SetNormalizedValue(0.5);
            ui.Key(c.key);
            EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), verticalShown ? c.vertical : 0.5) << c.key;
            EXPECT_DOUBLE_EQ(hbar->GetNormalizedValue(), verticalShown ? 0.5 : c.horizontal) << c.key;
        }
    }
    vbar->SetVisible(true);
    hbar->SetVisible(false);
    EXPECT_EQ(vbar->SetKeyboardMask(LScrollbar::kKeyHome), S_OK);
    vbar->SetNormalizedValue(0.5);
    ui.Key("VKEY_END");
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.5);
    ui.Key("VKEY_HOME");
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.0);
    EXPECT_EQ(vbar->SetKeyboardMask(0x100), E_INVALIDARG);
    EXPECT_EQ(vbar->GetKeyboardMask(), 0);
}

TEST_F(ScrollbarTest, ARangeChangeKeepsTheAbsoluteValue)
{
    vbar->SetNormalizedValue(0.5);
    EXPECT_EQ(vbar->SetValueRange(0.0, 200.0, 0), S_OK);
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.25);
    EXPECT_EQ(ThumbY(), 38.0);
    // An exponential taper needs bounds above 0: refused, the range stays.
    EXPECT_EQ(vbar->SetValueRange(0.0, 10.0, 1), E_INVALIDARG);
    EXPECT_EQ(vbar->GetMaxValue(), 200.0);
    EXPECT_DOUBLE_EQ(vbar->GetNormalizedValue(), 0.25);
    // A smaller range clamps the value it can no longer reach.
    EXPECT_EQ(vbar->SetValueRange(0.0, 20.0, 0), S_OK);
    EXPECT_EQ(vbar->GetNormalizedValue(), 1.0);
}

TEST_F(ScrollbarTest, AChannelShorterThanTheThumbNeverYieldsAnUndefinedValue)
{
    const RCPtr<LScrollbar> bar = ui.FindAs<LScrollbar>("short");
    ASSERT_TRUE(bar && bar->GetThumb());
    ASSERT_GT(bar->GetThumbLength(), 10.0) << "the channel is 10 long, the thumb as long as it is thick";
    const auto values = ui.Record("short", {u"NID_VALUE_CHANGE"});
    bar->SetNormalizedValue(1.0);
    EXPECT_EQ(bar->GetThumb()->GetY(), 0.0);
    const PointI grab = ui.CenterOf("short/channel/thumb");
    ui.Press(grab);
    for (int dy : {2, 5, -3, 40, -40})
        ui.MoveTo(PointI(grab.x, grab.y + dy));
    ui.Release(PointI(grab.x, grab.y - 40));
    for (const auto& entry : values->GetEntries())
        EXPECT_TRUE(std::isfinite(entry.value)) << entry.value;
    EXPECT_TRUE(std::isfinite(bar->GetNormalizedValue()));
    EXPECT_EQ(bar->GetThumb()->GetY(), 0.0);

    // A thumb exactly as long as its channel leaves a track of 0: while a drag holds the thumb at the
    // end of the old track, the thumb grows to fill the channel, and the next move takes the value from
    // a track of no length. The value control would turn a NaN into 0, so the floating-point status
    // shows whether one was made (0 / 0 raises the invalid-operation flag).
    const auto full = ui.Record("vbar", {u"NID_VALUE_CHANGE"});
    vbar->SetNormalizedValue(1.0);
    const PointI thumb = ui.CenterOf("vbar/channel/thumb");
    ui.Press(thumb);
    ui.MoveTo(PointI(thumb.x, thumb.y + 3));
    ASSERT_TRUE(vbar->IsDragging());
    vbar->SetThumbFraction(1.0);
    vbar->OnEndResize();
    ASSERT_EQ(vbar->GetThumbLength(), 168.0) << "the thumb fills the channel";
    ASSERT_GT(ThumbY(), 0.0) << "the drag keeps the thumb where it was";
    std::feclearexcept(FE_ALL_EXCEPT);
    ui.MoveTo(PointI(thumb.x, thumb.y - 5));
    EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << "an undefined value was computed";
    ui.Release(PointI(thumb.x, thumb.y - 5));
    ASSERT_FALSE(full->GetEntries().empty());
    for (const auto& entry : full->GetEntries())
        EXPECT_TRUE(std::isfinite(entry.value)) << entry.value;
    EXPECT_EQ(vbar->GetNormalizedValue(), 0.0);
    EXPECT_EQ(ThumbY(), 0.0);
}

TEST_F(ScrollbarTest, ABarWithoutPartsStillHoldsItsValue)
{
    const RCPtr<LScrollbar> bar = ui.FindAs<LScrollbar>("bare");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->GetThumb());
    EXPECT_TRUE(bar->IsVertical());
    EXPECT_EQ(bar->SetNormalizedValue(0.4), 0.4);
    ui.Click("bare");
    ui.Advance(100);
    EXPECT_EQ(bar->GetNormalizedValue(), 0.4);
}

} // namespace
} // namespace OrbTest

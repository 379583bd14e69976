// The progress bar: the overlay's width and the percentage, the time-remaining text in the application's
// words, the estimate from the average rate since it was switched on, and a bar without its parts.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Controls/ProgressBar/LProgressBar.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// The bar is 201 wide, so half done gives 100.5 pixels. In "wrong", the percentage part is a panel
// rather than a label.
const std::string kSkin = UiSkinDocument(MainControl(
    300, 120,
    SubControl("Framework.ProgressBar", "bar", 10, 10, 201, 60, "Fixture.Back",
               SubControl("Fixture.Panel", "activeOverlay", 0, 0, 10, 20, "Fixture.Button") +
                   SubControl("Framework.Label", "percentCompleteLabel", 0, 20, 60, 20, "Fixture.Panel") +
                   SubControl("Framework.Label", "timeRemainingLabel", 0, 40, 201, 20, "Fixture.Panel")) +
        // A label that is no label: the bar lacks a required part.
        SubControl(
            "Framework.ProgressBar", "wrong", 10, 80, 100, 30, "Fixture.Back",
            SubControl("Fixture.Panel", "activeOverlay", 0, 0, 10, 10, "Fixture.Button") +
                SubControl("Fixture.Panel", "percentCompleteLabel", 0, 10, 60, 10, "Fixture.Panel") +
                SubControl("Framework.Label", "timeRemainingLabel", 0, 20, 100, 10, "Fixture.Panel"))));

// The time text is built from these unit words, singular or plural, with "Remaining" at the end.
const std::string kStrings = UiStringsDocument(UiStringTable("|UiFixture", {{"HOURS_SINGULAR", "Hour"},
                                                                            {"HOURS_PLURAL", "Hours"},
                                                                            {"MINUTES_SINGULAR", "Minute"},
                                                                            {"MINUTES_PLURAL", "Minutes"},
                                                                            {"SECONDS_SINGULAR", "Second"},
                                                                            {"SECONDS_PLURAL", "Seconds"},
                                                                            {"REMAINING", "Remaining"}}));

class ProgressBarTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 120);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        bar = ui.FindAs<LProgressBar>("bar");
        ASSERT_TRUE(bar);
    }

    std::string TimeText() { return ui.Find("bar/timeRemainingLabel")->GetText().ToUTF8().GetData(); }

    RCPtr<LProgressBar> bar;
};

TEST_F(ProgressBarTest, ANewBarShowsNothingDoneAndNoTime)
{
    // A new bar hides its overlay and time label and shows a percentage of "0".
    EXPECT_FALSE(ui.Find("bar/activeOverlay")->IsVisible());
    EXPECT_EQ(ui.Find("bar/percentCompleteLabel")->GetText(), WString(u"0"));
    EXPECT_FALSE(ui.Find("bar/timeRemainingLabel")->IsVisible());
    EXPECT_TRUE(bar->IsNotFocusable());
    EXPECT_EQ(bar->GetMaxValue(), 100.0);
}

TEST_F(ProgressBarTest, TheOverlayTakesTheDoneShareOfTheWidth)
{
    struct Case
    {
        double value;
        bool shown;
        double width;
        const char16_t* percent;
    };
    // 100.5 and 0.804 pixels round half away from zero.
    for (const Case& c :
         {Case{0.5, true, 101, u"50"}, Case{0.42, true, 84, u"42"}, Case{0.004, true, 1, u"0"},
          Case{0.002, false, 0, u"0"}, Case{1.0, true, 201, u"100"}})
    {
        bar->SetNormalizedValue(c.value);
        const RCPtr<LControl> overlay = ui.Find("bar/activeOverlay");
        EXPECT_EQ(overlay->IsVisible(), c.shown) << c.value;
        if (c.shown)
            EXPECT_EQ(overlay->GetWidth(), c.width) << c.value;
        EXPECT_EQ(ui.Find("bar/percentCompleteLabel")->GetText(), WString(c.percent)) << c.value;
    }
    bar->SetNormalizedValue(0.5);
    // The 101-wide overlay covers x 10 to 110, so x 110 is inside it and x 112 is past its end.
    EXPECT_EQ(ui.Pixel(10 + 100, 15), kButtonLookColors[0]);
    EXPECT_EQ(ui.Pixel(10 + 102, 15), kBackColor);
}

TEST_F(ProgressBarTest, TheTimeRemainingIsWrittenInHoursMinutesAndSeconds)
{
    // 3725 is 3600 + 120 + 5. With an hour or more, all three units are shown even when zero;
    // below an hour the hours are left out, below a minute only seconds remain, and negative input
    // shows as 0.
    const std::pair<int32_t, const char*> cases[] = {
        {3725, "1 Hour 2 Minutes 5 Seconds Remaining"},
        {3600, "1 Hour 0 Minutes 0 Seconds Remaining"},
        {7322, "2 Hours 2 Minutes 2 Seconds Remaining"},
        {61, "1 Minute 1 Second Remaining"},
        {59, "59 Seconds Remaining"},
        {1, "1 Second Remaining"},
        {0, "0 Seconds Remaining"},
        {-5, "0 Seconds Remaining"},
    };
    for (const auto& [seconds, text] : cases)
    {
        bar->SetTimeRemaining(seconds);
        EXPECT_EQ(TimeText(), text) << seconds;
    }
    EXPECT_TRUE(ui.Find("bar/timeRemainingLabel")->IsVisible());
}

TEST_F(ProgressBarTest, TheEstimateUsesTheAverageRateSinceItWasSwitchedOn)
{
    bar->SetTimeEstimate(true);
    ui.Advance(10000);
    bar->SetNormalizedValue(0.25);
    // 0.25 in 10 s is 0.025 a second, and 0.75 left at that rate takes 30 s.
    EXPECT_EQ(TimeText(), "30 Seconds Remaining");
    // Switching it on again does not restart it: 0.6 in 20 s leaves 13 s, not the 11 s of a restart.
    bar->SetTimeEstimate(true);
    ui.Advance(10000);
    // 0.6 in 20 s is 0.03 a second; 0.4 left at that rate is 13.3 s, shown as 13.
    bar->SetNormalizedValue(0.6);
    EXPECT_EQ(TimeText(), "13 Seconds Remaining");
    // A value that did not rise gives no new estimate.
    ui.Advance(5000);
    bar->SetNormalizedValue(0.55);
    EXPECT_EQ(TimeText(), "13 Seconds Remaining");
    ui.Advance(5000);
    // The estimate ends at 1.0, which shows 0 and switches estimating off.
    bar->SetNormalizedValue(1.0);
    EXPECT_EQ(TimeText(), "0 Seconds Remaining");
    EXPECT_FALSE(bar->IsEstimating());
    ui.Advance(1000);
    // With estimating off, a later value leaves the text as it was.
    bar->SetNormalizedValue(0.5);
    EXPECT_EQ(TimeText(), "0 Seconds Remaining");
}

TEST_F(ProgressBarTest, ABarWithoutItsPartsFailsToInitializeAndStillHoldsItsValue)
{
    const RCPtr<LProgressBar> wrong = ui.FindAs<LProgressBar>("wrong");
    ASSERT_TRUE(wrong);
    // The stored value is returned even when the bar failed to initialize.
    EXPECT_EQ(wrong->SetNormalizedValue(0.3), 0.3);
    EXPECT_EQ(wrong->SetTimeRemaining(5), S_OK) << "its time label is a label";

    // This bar is built in code with no children at all.
    const RCPtr<LProgressBar> bare(new LProgressBar(ui.Root().Get(), u"bare"));
    EXPECT_EQ(bare->Initialize(), E_FAIL);
    EXPECT_EQ(bare->OnCreated(), S_OK);
    EXPECT_EQ(bare->SetNormalizedValue(0.4), 0.4);
    EXPECT_EQ(bare->SetTimeRemaining(5), E_FAIL);
    // The bar is detached, so the root no longer holds it once the test ends.
    bare->SetParent(nullptr);
}

} // namespace
} // namespace OrbTest

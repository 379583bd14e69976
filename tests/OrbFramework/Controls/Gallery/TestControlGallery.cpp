// One window with a knob, level meters, a progress bar, a status bar and a splitter pair in a state
// each, painted as a whole and written as a PNG for a person to look at (ORB_GALLERY_PNG names the file;
// otherwise it goes to the test's temporary folder).
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Controls/Knob/LKnob.h"
#include "OrbFramework/Controls/LevelMeter/LLevelMeter.h"
#include "OrbFramework/Controls/ProgressBar/LProgressBar.h"
#include "OrbFramework/Controls/StatusBar/LStatusBar.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

namespace OrbTest
{
namespace
{

using namespace Orb;

const std::string kSkin = UiSkinDocument(MainControl(
    420, 240,
    SubControl("Framework.Knob", "knob", 10, 10, 40, 40, "Fixture.Button", "",
               CreateParam("LINEAR_GESTURE_FULL_RANGE", "128")) +
        SubControl("Framework.LevelMeter", "meter", 70, 10, 20, 100, "Fixture.Panel",
                   SubControl("Fixture.Panel", "activeOverlay", 0, 0, 20, 100, "Fixture.Back") +
                       SubControl("Fixture.Panel", "peakLo", 0, 90, 20, 2, "Fixture.Button") +
                       SubControl("Fixture.Panel", "peakHi", 0, 10, 20, 2, "Fixture.Button") +
                       SubControl("Framework.Button", "clipButton", 0, 0, 20, 8, "Fixture.Button")) +
        SubControl(
            "Framework.ProgressBar", "progress", 110, 10, 300, 50, "Fixture.Back",
            SubControl("Fixture.Panel", "activeOverlay", 0, 0, 10, 20, "Fixture.Button") +
                SubControl("Framework.Label", "percentCompleteLabel", 0, 24, 60, 20, "Fixture.Panel") +
                SubControl("Framework.Label", "timeRemainingLabel", 64, 24, 236, 20, "Fixture.Panel")) +
        SubControl(
            "Fixture.Panel", "stack", 110, 70, 300, 130, "Fixture.Panel",
            WithAttributes(SubControl("Fixture.Panel", "top", 0, 0, 300, 50, "Fixture.Channel"),
                           "YMinSizeAbs=\"20\" LayoutOrder=\"1\"") +
                WithAttributes(SubControl("Framework.SplitterH", "bar", 0, 0, 300, 6, "Fixture.Button"),
                               "YPositionToControl=\"top\" YPositionRel=\"1\" LayoutOrder=\"2\"")) +
        SubControl("Framework.StatusBar", "status", 0, 214, 420, 26, "Fixture.Back",
                   SubControl("Framework.Label", "label1", 0, 0, 420, 26, "Fixture.Panel"))));

const std::string kStrings =
    UiStringsDocument(UiStringTable("|UiFixture", {{"MINUTES_SINGULAR", "Minute"},
                                                   {"SECONDS_PLURAL", "Seconds"},
                                                   {"REMAINING", "Remaining"}}) +
                      UiStringTable("Framework.StatusBar|label1", {{"LABEL", "Ready"}}));

TEST(ControlGallery, PaintsEveryControlInItsStateAndWritesThePicture)
{
    UiFixture ui;
    ui.SetWindowSize(420, 240);
    ASSERT_TRUE(ui.Start(kSkin, kStrings));
    ui.FindAs<LKnob>("knob")->SetNormalizedValue(0.5);
    const RCPtr<LLevelMeter> meter = ui.FindAs<LLevelMeter>("meter");
    meter->SetLevels(0.6, 0.8, 1);
    const RCPtr<LProgressBar> progress = ui.FindAs<LProgressBar>("progress");
    progress->SetNormalizedValue(0.42);
    progress->SetTimeRemaining(75);
    const PointI bar = ui.CenterOf("stack/bar");
    ui.Drag(bar, PointI(bar.x, bar.y + 20));
    ui.MoveTo(PointI(5, 150));
    ui.FindAs<LStatusBar>("status")->PostText(u"Program sent");
    ui.Pump();

    // The knob shows frame 7 of its fourteen; the meter's cover ends 40 pixels above its bottom, its peak
    // mark sits at y 26 of the meter (90 - 64) and its clip light is on.
    EXPECT_EQ(ui.Pixel(12, 12), kButtonLookColors[7]);
    EXPECT_EQ(ui.Pixel(80, 10 + 35), kBackColor);
    EXPECT_EQ(ui.Pixel(80, 10 + 70), kPanelColor);
    EXPECT_EQ(ui.Pixel(80, 10 + 26), kButtonLookColors[0]);
    EXPECT_TRUE(meter->IsClipped());
    // 42 % of 300 pixels.
    EXPECT_EQ(ui.Pixel(110 + 124, 15), kButtonLookColors[0]);
    EXPECT_EQ(ui.Pixel(110 + 128, 15), kBackColor);
    // The top part grew by the drag.
    EXPECT_EQ(ui.Find("stack/top")->GetHeight(), 70.0);

    const char* named = std::getenv("ORB_GALLERY_PNG");
    const std::string path = named != nullptr ? named : ::testing::TempDir() + "control_gallery.png";
    ASSERT_TRUE(ui.SavePng(path));
    std::ifstream written(path, std::ios::binary);
    char signature[4] = {};
    written.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

} // namespace
} // namespace OrbTest

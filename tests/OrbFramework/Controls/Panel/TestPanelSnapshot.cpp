// A snapshot of a panel of labels beside a scroll view whose content is larger than it, written as a
// PNG and read back: the labels' texts, the cut-off one, the bars and the scrolled content where they
// belong.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/ScrollView/Support/ScrollViewSkin.h"

#include "OrbFramework/Controls/Label/LLabel.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/Controls/ScrollBar/LScrollbar.h"
#include "Platform/Graphics/PngDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Label(const std::string& name, int y, int width)
{
    // Every label is 22 high at x 10 in the tooltip look; "long" is only 70 wide against 130 for
    // the others.
    return SkinControl("Framework.Label", name, Box(10, y, width, 22), "Fixture.ToolTip");
}

std::string Content()
{
    // 8 rows of 4 buttons, 80 by 30 at a pitch of 90 and 40, reach 358 wide and 318 high, more
    // than the 240 by 200 view, so both bars must show.
    std::string buttons;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 4; ++column)
            buttons += SkinControl("Framework.Button", "item" + std::to_string(row) + std::to_string(column),
                                   Box(8 + column * 90, 8 + row * 40, 80, 30), "Fixture.Button");
    return buttons;
}

// The view's extent params and its 17-pixel bars come before its 32 buttons.
const std::string kSkin = UiSkinDocument(SkinControl(
    "Framework.Panel", "mainControl", Box(0, 0, 420, 220), "Fixture.Back",
    SkinControl("Framework.Panel", "labels", Box(10, 10, 150, 200), "Fixture.Panel",
                Label("name", 10, 130) + Label("bank", 40, 130) + Label("long", 70, 70)) +
        SkinControl(
            "Framework.Panel", "view", Box(170, 10, 240, 200), "Fixture.Panel",
            "<CreateParamList><CreateParam ID=\"AUTO_CLIENT_EXTENT_X\" Type=\"Boolean\">True</CreateParam>"
            "<CreateParam ID=\"AUTO_CLIENT_EXTENT_Y\" Type=\"Boolean\">True</CreateParam>"
            "</CreateParamList>" +
                ScrollBars(17) + Content())));

TEST(PanelSnapshot, LabelsBesideAScrolledView)
{
    UiFixture ui;
    ui.SetWindowSize(420, 220);
    ASSERT_TRUE(ui.Start(kSkin));
    ui.Find("labels/name")->SetText(u"Program: Warm Pad");
    ui.Find("labels/bank")->SetText(u"Bank A \u00b7 Slot 12");
    ui.Find("labels/long")->SetText(u"A label far too long");
    // Each button is named row then column, as item73, and reads "Pad n", with n = row*4+column+1
    // running 1..32.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 4; ++column)
            ui.Find("view/item" + std::to_string(row) + std::to_string(column))
                ->SetText(WString(("Pad " + std::to_string(row * 4 + column + 1)).c_str()));
    const RCPtr<LPanel> view = ui.FindAs<LPanel>("view");
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->IsVerticalBarShown());
    ASSERT_TRUE(view->IsHorizontalBarShown());
    // Half way down the bar must move the content, so the offset is above 0.
    ui.FindAs<LScrollbar>("view/vBar")->SetNormalizedValue(0.5);
    EXPECT_GT(view->GetScrollOffset().y, 0.0);

    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "panel_labels_scroll_view.png";
    ASSERT_TRUE(ui.SavePng(file.string()));
    Platform::ArgbImage image;
    ASSERT_TRUE(Platform::DecodePngFile(file.string(), image).ok);
    ASSERT_EQ(image.GetWidth(), 420);
    ASSERT_EQ(image.GetHeight(), 220);
    // The panels, the bars and the corner where the layout puts them; the bars keep their place while
    // the content scrolls under them.
    EXPECT_EQ(image.GetPixel(15, 200), kPanelColor);
    // 5 pixels in from the view's lower right, 405 and 205, lies in the corner where the two bars
    // meet.
    EXPECT_EQ(image.GetPixel(170 + 240 - 5, 10 + 200 - 5), kPanelColor) << "the corner";
    // 8 pixels in from the right edge lies inside the 17-pixel vertical bar.
    EXPECT_EQ(image.GetPixel(170 + 240 - 8, 20), kPanelColor) << "the vertical bar";
    EXPECT_EQ(image.GetPixel(200, 10 + 200 - 8), kPanelColor) << "the horizontal bar";
    // With the content scrolled half way, a button still lies under 200, 40.
    EXPECT_EQ(ButtonLookOfColor(image.GetPixel(170 + 30, 10 + 30)), 0) << "a scrolled button";
    EXPECT_EQ(image.GetPixel(2, 2), kBackColor);
    EXPECT_TRUE(ui.FindAs<LLabel>("labels/long")->IsTextTruncated());
    EXPECT_FALSE(ui.FindAs<LLabel>("labels/name")->IsTextTruncated());
    // Copied out only when the variable is set, replacing an earlier file of the same name.
    if (const char* keep = std::getenv("ORB_KEEP_SNAPSHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace OrbTest

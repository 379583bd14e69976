// The fixture itself: a skin from a string becomes a window whose controls take input by path, whose
// time moves by hand, and whose pixels can be read.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/Button/LButton.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

const std::string kSkin = UiSkinDocument(R"(
<SubControl Class="Fixture.Panel" Name="mainControl" XSizeAbs="320" YSizeAbs="200">
  <Skin Name="main" LookList="Fixture.Back"/>
  <SubControl Class="Fixture.Panel" Name="programBankPanel" XPositionAbs="10" YPositionAbs="10" XSizeAbs="300" YSizeAbs="60">
    <Skin Name="bank" LookList="Fixture.Panel"/>
    <SubControl Class="Framework.Button" Name="getProgram1" XPositionAbs="10" YPositionAbs="10" XSizeAbs="80" YSizeAbs="40">
      <Skin Name="button" LookList="Fixture.Button"/>
    </SubControl>
    <SubControl Class="Framework.Button" Name="getProgram2" XPositionAbs="100" YPositionAbs="10" XSizeAbs="80" YSizeAbs="40">
      <Skin Name="button" LookList="Fixture.Button"/>
    </SubControl>
  </SubControl>
</SubControl>)");

TEST_F(UiTest, ClickByPathReachesTheControlAndItsLooksShowInThePixels)
{
    ui.SetWindowSize(320, 200);
    ASSERT_TRUE(ui.Start(kSkin));
    ASSERT_TRUE(ui.FindAs<LButton>("programBankPanel/getProgram1"));
    EXPECT_FALSE(ui.Find("programBankPanel/nothing"));
    const auto recorder = ui.Record("programBankPanel/getProgram1", {u"NID_LEFT_CLICK"});
    const PointI origin = ui.OriginOf("programBankPanel/getProgram1");
    EXPECT_EQ(origin, PointI(20, 20));
    // The window's activation gave the first button the focus: the focused look.
    EXPECT_TRUE(ui.Find("programBankPanel/getProgram1")->HasFocus());
    EXPECT_EQ(ui.Pixel(21, 21), kButtonLookColors[3]);
    EXPECT_EQ(ui.Pixel(111, 21), kButtonLookColors[0]);
    ui.MoveTo("programBankPanel/getProgram2");
    EXPECT_EQ(ui.Pixel(111, 21), kButtonLookColors[1]);
    ui.Click("programBankPanel/getProgram1");
    EXPECT_THAT(recorder->Lines(), ElementsAre("getProgram1:NID_LEFT_CLICK"));
    EXPECT_EQ(ui.Pixel(5, 5), kBackColor);
    EXPECT_EQ(ui.Pixel(15, 15), kPanelColor);
}

} // namespace
} // namespace OrbTest

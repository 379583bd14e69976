// The fixture itself: a skin from a string becomes a window whose controls take input by path, whose
// time moves by hand, and whose pixels can be read.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/ScrollBar/LScrollbar.h"
#include "Platform/Graphics/PngDecoder.h"

#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

// Lays out a 320x200 back panel holding an inner panel at (10,10), with two buttons 90 apart
// inside it; offsets add up, so the first button sits at (20,20) and the second at (110,20) in
// window coordinates.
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
    // The window size matches mainControl's 320x200, so window pixels and control coordinates line
    // up one to one.
    ui.SetWindowSize(320, 200);
    ASSERT_TRUE(ui.Start(kSkin));
    ASSERT_TRUE(ui.FindAs<LButton>("programBankPanel/getProgram1"));
    // A path with an unknown last segment yields an empty result rather than the parent.
    EXPECT_FALSE(ui.Find("programBankPanel/nothing"));
    // The recorder must exist before the click, since it only logs what arrives after it is set
    // up.
    const auto recorder = ui.Record("programBankPanel/getProgram1", {u"NID_LEFT_CLICK"});
    const PointI origin = ui.OriginOf("programBankPanel/getProgram1");
    // 10 from the panel plus 10 from the button on each axis.
    EXPECT_EQ(origin, PointI(20, 20));
    // The window's activation gave the first button the focus: the focused look.
    EXPECT_TRUE(ui.Find("programBankPanel/getProgram1")->HasFocus());
    EXPECT_EQ(ui.Pixel(21, 21), kButtonLookColors[3]);
    // (111,21) falls inside getProgram2, which has neither focus nor the pointer yet.
    EXPECT_EQ(ui.Pixel(111, 21), kButtonLookColors[0]);
    ui.MoveTo("programBankPanel/getProgram2");
    // Moving the pointer onto the second button switches its look.
    EXPECT_EQ(ui.Pixel(111, 21), kButtonLookColors[1]);
    ui.Click("programBankPanel/getProgram1");
    // Only the first button was recorded, so exactly one line is expected even though the pointer
    // visited getProgram2.
    EXPECT_THAT(recorder->Lines(), ElementsAre("getProgram1:NID_LEFT_CLICK"));
    // (5,5) lies outside the inner panel, which starts at 10; (15,15) is inside the panel but
    // before the buttons start at 20.
    EXPECT_EQ(ui.Pixel(5, 5), kBackColor);
    EXPECT_EQ(ui.Pixel(15, 15), kPanelColor);
}

// Logs the key words that reach it while it has the focus.
class KeyLog : public LControl
{
public:
    KeyLog(LControl* parent, const WString& name) : LControl(parent, name) {}
    // Records every key word unfiltered, so the test sees presses, releases and characters in
    // arrival order.
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override
    {
        words.push_back(key->GetKeyWord());
        return 0;
    }
    std::vector<uint32_t> words;

protected:
    // A protected destructor keeps outside code from deleting the control directly or declaring it
    // on the stack.
    ~KeyLog() override = default;
};

TEST_F(UiTest, KeysByNameAndTypedTextReachTheFocusedControl)
{
    // The class must be registered before Start, because the skin names "Test.KeyLog" while it is
    // being built.
    ui.AddClass(u"Test.KeyLog", &CreateFrameworkControl<KeyLog>);
    ASSERT_TRUE(ui.Start(UiSkinDocument(R"(
<SubControl Class="Fixture.Panel" Name="mainControl" XSizeAbs="100" YSizeAbs="100">
  <SubControl Class="Test.KeyLog" Name="field" XSizeAbs="50" YSizeAbs="20"/>
</SubControl>)")));
    const RCPtr<KeyLog> field = ui.FindAs<KeyLog>("field");
    ASSERT_TRUE(field);
    // Keys go to the focused control, so the field has to take the focus first; a negative result
    // fails the test.
    ASSERT_GE(field->SetFocus(true), 0);
    // Each named key gives two words, a press and a release, while each typed character gives just
    // one.
    ui.Key("Ctrl+VKEY_S");
    ui.Type(u"120");
    ui.Key("Shift+VKEY_TAB");
    // Presses carry bit 29, releases come without it; characters are plain UTF-16 units.
    EXPECT_THAT(field->words,
                ElementsAre(0x21530000u, 0x01530000u, u'1', u'2', u'0', 0x22090000u, 0x02090000u));
}

// Lays out three buttons, a scroll bar built from a decrement button, a channel holding the thumb
// and an increment button, and a top-level tooltip that is not clipped to a parent and starts at
// zero width, set to expand in x.
const std::string kGallery = UiSkinDocument(R"(
<SubControl Class="Fixture.Panel" Name="mainControl" XSizeAbs="320" YSizeAbs="200">
  <Skin Name="main" LookList="Fixture.Back"/>
  <SubControl Class="Framework.Button" Name="plain" XPositionAbs="10" YPositionAbs="10" XSizeAbs="90" YSizeAbs="30">
    <Skin Name="b" LookList="Fixture.Button"/>
  </SubControl>
  <SubControl Class="Framework.Button" Name="toggle" XPositionAbs="110" YPositionAbs="10" XSizeAbs="90" YSizeAbs="30">
    <Skin Name="b" LookList="Fixture.Button"/>
    <CreateParamList><CreateParam ID="AUTO_VALUE_SET" Type="Boolean">True</CreateParam></CreateParamList>
  </SubControl>
  <SubControl Class="Framework.Button" Name="off" XPositionAbs="210" YPositionAbs="10" XSizeAbs="90" YSizeAbs="30">
    <Skin Name="b" LookList="Fixture.Button"/>
  </SubControl>
  <SubControl Class="Framework.ScrollBar" Name="bar" XPositionAbs="290" YPositionAbs="50" XSizeAbs="16" YSizeAbs="140">
    <Skin Name="s" LookList="Fixture.Panel"/>
    <SubControl Class="Framework.Button" Name="dec" XSizeAbs="16" YSizeAbs="16"><Skin Name="b" LookList="Fixture.Button"/></SubControl>
    <SubControl Class="Fixture.Panel" Name="channel" YPositionAbs="16" XSizeAbs="16" YSizeAbs="108">
      <Skin Name="c" LookList="Fixture.Channel"/>
      <SubControl Class="Framework.Button" Name="thumb" XSizeAbs="16" YSizeAbs="16"><Skin Name="b" LookList="Fixture.Button"/></SubControl>
    </SubControl>
    <SubControl Class="Framework.Button" Name="inc" YPositionAbs="124" XSizeAbs="16" YSizeAbs="16"><Skin Name="b" LookList="Fixture.Button"/></SubControl>
  </SubControl>
</SubControl>
<SubControl Class="Framework.ToolTip" Name="toolTip" Z_Order="9999" ClipToParent="False" XSizeAbs="0" YSizeAbs="18"
            TextOverflowXType="Expand"><Skin Name="t" LookList="Fixture.ToolTip"/></SubControl>)");

TEST_F(UiTest, TheWindowIsWrittenAsAPngThatReadsBackPixelForPixel)
{
    ui.SetWindowSize(320, 200);
    // The string table gives the "toggle" control its TOOLTIP text.
    ASSERT_TRUE(ui.Start(
        kGallery, UiStringsDocument(UiStringTable("Fixture.Panel|toggle", {{"TOOLTIP", "Switches it"}}))));
    ui.Find("plain")->SetText(u"Plain");
    ui.Find("toggle")->SetText(u"Toggle");
    ui.Find("off")->SetText(u"Disabled");
    ui.Find("off")->SetEnabled(false);
    ui.Click("toggle");
    ui.FindAs<LScrollbar>("bar")->SetNormalizedValue(0.4);
    // The click took the tooltip away; it comes back when the pointer comes back.
    ui.MoveTo("plain");
    // (130,20) lies inside the toggle button, which spans x 110 to 200 and y 10 to 40.
    ui.MoveTo(PointI(130, 20));
    // Time only moves by hand, so the tooltip cannot appear until the clock is advanced.
    ui.Advance(528);
    EXPECT_TRUE(ui.Find("toggle/toolTip"));
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "ui_fixture_gallery.png";
    ASSERT_TRUE(ui.SavePng(file.string()));
    Platform::ArgbImage image;
    ASSERT_TRUE(Platform::DecodePngFile(file.string(), image).ok);
    ASSERT_EQ(image.GetWidth(), 320);
    ASSERT_EQ(image.GetHeight(), 200);
    // Samples each button, the bare background, the scroll bar and the area below the toggle
    // button, comparing decoded PNG pixels with the live window.
    for (const PointI at : {PointI(12, 12), PointI(112, 12), PointI(212, 12), PointI(5, 150),
                            PointI(298, 100), PointI(135, 45)})
        EXPECT_EQ(image.GetPixel(at.x, at.y), ui.Pixel(at.x, at.y)) << at.x << "," << at.y;
    EXPECT_EQ(ButtonLookOfColor(image.GetPixel(112, 12)), 7 + 3 + 1) << "on, focused, under the pointer";
    // The disabled button reads look 6.
    EXPECT_EQ(ButtonLookOfColor(image.GetPixel(212, 12)), 6);
    EXPECT_EQ(image.GetPixel(131, 41), kToolTipColor);
    // Keep the picture for a look when asked to.
    if (const char* keep = std::getenv("ORB_KEEP_SNAPSHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    // The temporary file is removed whether or not a copy was kept.
    std::filesystem::remove(file);
}

} // namespace
} // namespace OrbTest

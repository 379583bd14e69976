// A picture of the editing controls as the editor's panels show them: a text box with a selection and
// its caret, a numeric field, and a slider half way; written as a PNG and checked where it matters.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/NumericUpDown/LNumericUpDown.h"
#include "OrbFramework/Controls/Slider/LSlider.h"
#include "Platform/Graphics/PngDecoder.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace OrbTest
{
namespace
{

using namespace Orb;

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"260\" YSizeAbs=\"130\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    UiSubControl("Framework.TextBox", "name", 10, 10, 160, 24, "Fixture.Button") +
    UiSubControl("Framework.NumericUpDown", "tempo", 10, 50, 100, 24, "Fixture.Panel",
                 UiSubControl("Framework.TextBox", "textBox", 0, 0, 80, 24, "Fixture.Button") +
                     UiSubControl("Framework.Button", "buttonUp", 81, 0, 19, 11, "Fixture.Button") +
                     UiSubControl("Framework.Button", "buttonDown", 81, 13, 19, 11, "Fixture.Button")) +
    UiSubControl("Framework.Slider", "level", 10, 90, 220, 20, "Fixture.Channel",
                 UiSubControl("Framework.Button", "thumbStart", 0, 0, 20, 20, "Fixture.Button") +
                     UiSubControl("Framework.Button", "thumbEnd", 200, 0, 20, 20, "Fixture.Button")) +
    "</SubControl>");

TEST(EditControlsSnapshot, TextBoxNumericFieldAndSliderDrawAsTheyShould)
{
    UiFixture ui;
    ui.SetWindowSize(260, 130);
    ASSERT_TRUE(ui.Start(kSkin));
    const RCPtr<LNumericUpDown> tempo = ui.FindAs<LNumericUpDown>("tempo");
    tempo->SetValueRange(30, 240, 0);
    tempo->SetFieldValue(120);
    ui.FindAs<LSlider>("level")->SetNormalizedValue(0.5);
    ui.Click("name");
    ui.Type(u"Kick drum");
    ui.Key("Ctrl+Shift+VKEY_LEFT");
    ui.MoveTo(PointI(250, 125));

    const char* keep = std::getenv("ORB_SNAPSHOT_DIR");
    const std::string path =
        (keep != nullptr ? std::string(keep) + "/" : ::testing::TempDir()) + "edit_controls.png";
    ASSERT_TRUE(ui.SavePng(path));
    Platform::ArgbImage image(1, 1);
    ASSERT_TRUE(Platform::DecodePngFile(path, image).ok);
    ASSERT_EQ(image.GetWidth(), 260);
    ASSERT_EQ(image.GetHeight(), 130);
    const auto pixel = [&](int x, int y) { return image.GetPixel(x, y); };

    // The selected word "drum" on the selection look, the rest of the focused box on its own.
    const RCPtr<LTextBox> name = ui.FindAs<LTextBox>("name");
    EXPECT_EQ(name->GetSelectedText(), u"drum");
    const RectD selection = name->GetRangeRect(5, 8);
    EXPECT_EQ(
        ButtonLookOfColor(pixel(10 + int(selection.x) + 1, 10 + int(selection.y + selection.height) - 2)),
        10);
    EXPECT_EQ(ButtonLookOfColor(pixel(12, 12)), 3);
    // The numeric field's text box shows the value in white text; its buttons are beside it.
    EXPECT_EQ(tempo->GetTextBox()->GetText(), u"120");
    EXPECT_EQ(ButtonLookOfColor(pixel(95, 55)), 0);
    EXPECT_EQ(ButtonLookOfColor(pixel(95, 68)), 0);
    // The slider's thumb half way along its channel.
    EXPECT_EQ(ButtonLookOfColor(pixel(10 + 110, 100)), 0);
    EXPECT_EQ(pixel(10 + 50, 100), kChannelColors[0]);
}

} // namespace
} // namespace OrbTest

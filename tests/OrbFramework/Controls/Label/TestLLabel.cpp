// The label: never focused by Tab or click, its whole text as tooltip while its look cuts it off.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/Label/LLabel.h"

#include <gtest/gtest.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// A 300 by 100 panel holding, left to right, the button "first", a 60-wide label and the button
// "last", so the label lies between the two buttons in Tab order.
const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Framework.Panel\" Name=\"mainControl\" XSizeAbs=\"300\" YSizeAbs=\"100\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>"
    "<SubControl Class=\"Framework.Button\" Name=\"first\" XPositionAbs=\"10\" YPositionAbs=\"10\" "
    "XSizeAbs=\"40\" YSizeAbs=\"20\"><Skin Name=\"s\" LookList=\"Fixture.Button\"/></SubControl>"
    "<SubControl Class=\"Framework.Label\" Name=\"label\" XPositionAbs=\"60\" YPositionAbs=\"10\" "
    "XSizeAbs=\"60\" YSizeAbs=\"20\"><Skin Name=\"s\" LookList=\"Fixture.ToolTip\"/></SubControl>"
    "<SubControl Class=\"Framework.Button\" Name=\"last\" XPositionAbs=\"130\" YPositionAbs=\"10\" "
    "XSizeAbs=\"40\" YSizeAbs=\"20\"><Skin Name=\"s\" LookList=\"Fixture.Button\"/></SubControl>"
    "</SubControl>");

class LabelTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 100);
        // A fatal assert in SetUp ends the test before its body runs, so the tests never reach a
        // label that was not found.
        ASSERT_TRUE(ui.Start(kSkin));
        label = ui.FindAs<LLabel>("label");
        ASSERT_TRUE(label);
    }

    RCPtr<LLabel> label;
};

// One Tab from "first" lands on "last", which shows the label in between was passed over; a click
// on the label then leaves it without focus.
TEST_F(LabelTest, ALabelIsNeverFocusedByTabOrClick)
{
    EXPECT_TRUE(label->IsNotFocusable());
    // SetFocus is expected to answer 0 when focus was given.
    ASSERT_EQ(ui.Find("first")->SetFocus(true), 0);
    ui.Key("VKEY_TAB");
    EXPECT_EQ(ui.RootWindow().GetFocusControl().Get(), ui.Find("last").Get());
    ui.Click("label");
    EXPECT_FALSE(label->HasFocus());
}

// The short text fits, so the tooltip set beforehand stays; the long text does not fit the label's
// 60 pixels, and then the whole text becomes the tooltip.
TEST_F(LabelTest, ACutOffTextIsItsOwnTooltip)
{
    label->SetToolTipText(u"from the string table");
    label->SetText(u"Hi");
    EXPECT_FALSE(label->IsTextTruncated());
    EXPECT_EQ(label->GetToolTipText(), WString(u"from the string table"));

    const WString longText(u"A label text far too long for sixty pixels");
    label->SetText(longText);
    EXPECT_TRUE(label->IsTextTruncated());
    EXPECT_EQ(label->GetToolTipText(), longText);
}

} // namespace
} // namespace OrbTest

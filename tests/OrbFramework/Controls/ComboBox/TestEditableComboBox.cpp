// The editable combo box: a "textBox" child whose validated text chooses the matching item, whose
// notifications the combo box passes on, and whose focus closes the list. A stand-in control plays the
// text box: it sends what a text box sends after an edit.
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

class StandInTextBox : public LControl
{
public:
    StandInTextBox(LControl* parent, const WString& name) : LControl(parent, name) {}

    // An edit that ends with the text validated as typed.
    void Enter(const WString& text)
    {
        LControl::SetText(text, true);
        DistributeNotification(u"NID_TEXTBOX_TEXT_CHANGE");
        DistributeNotification(u"NID_TEXTBOX_VALIDATING");
        DistributeNotification(u"NID_TEXTBOX_VALIDATED");
    }
};

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"300\" YSizeAbs=\"240\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    Combo("combo", 20, 20, 140, 24, 0, ListBox("Test.TextBox", "textBox", 0, 0, 110, 24, "Fixture.Button")) +
    "</SubControl>");

const std::string kStrings = UiStringsDocument(
    UiStringTable("Fixture.Panel|combo", {{"ITEM.00", "Low"}, {"ITEM.01", "Medium"}, {"ITEM.02", "High"}}));

class EditableComboBoxTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.AddClass(u"Test.TextBox", &CreateFrameworkControl<StandInTextBox>);
        ui.SetWindowSize(300, 240);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        combo = ui.FindAs<LComboBox>("combo");
        box = ui.FindAs<StandInTextBox>("combo/textBox");
        ASSERT_TRUE(combo && box);
    }

    RCPtr<LComboBox> combo;
    RCPtr<StandInTextBox> box;
};

TEST_F(EditableComboBoxTest, AValidatedTextChoosesTheMatchingItemAndTheEditIsPassedOn)
{
    EXPECT_EQ(box->GetText(), WString(u"Low"));
    auto recorder = ui.Record("combo", {u"NID_SELECTION_CHANGE", u"NID_TEXTBOX_TEXT_CHANGE",
                                        u"NID_TEXTBOX_VALIDATING", u"NID_TEXTBOX_VALIDATED"});
    box->Enter(WString(u"high"));
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(box->GetText(), WString(u"High"));
    EXPECT_THAT(recorder->Ids(), ElementsAre("NID_TEXTBOX_TEXT_CHANGE", "NID_TEXTBOX_VALIDATING",
                                             "NID_SELECTION_CHANGE", "NID_TEXTBOX_VALIDATED"));
    // A text no item has leaves no choice.
    box->Enter(WString(u"Extreme"));
    EXPECT_FALSE(combo->HasSelection());
}

TEST_F(EditableComboBoxTest, TheTextBoxTakingTheFocusClosesTheList)
{
    combo->ShowDropDown(true);
    ASSERT_TRUE(combo->IsDropDownOpen());
    box->SetFocusable(false);
    box->SetFocus(true);
    EXPECT_FALSE(combo->IsDropDownOpen());
}

} // namespace
} // namespace OrbTest

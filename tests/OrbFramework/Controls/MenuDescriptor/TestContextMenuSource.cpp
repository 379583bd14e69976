// Which menu a right click pops up: only the one the control installed. A menu its string table
// describes is not opened by the click (those tables are the main menu's to build from).
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "Support/UiFixture/UiStandIns.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/Control/PopupControls.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Holder(const std::string& name, int x)
{
    // Holder makes an empty 50 by 30 panel at the given x. Its name is both the click target and
    // the second half of the string table key.
    return "<SubControl Class=\"Fixture.Panel\" Name=\"" + name + "\" XPositionAbs=\"" + std::to_string(x) +
           "\" XSizeAbs=\"50\" YSizeAbs=\"30\"><Skin Name=\"p\" LookList=\"Fixture.Panel\"/></SubControl>";
}

TEST(ContextMenuSource, OnlyTheInstalledMenuOpensNeverTheStringTablesMenu)
{
    UiFixture ui;
    // The class is registered before Start so the skin can create contextMenu as a RecordingPopup.
    // That popup keeps the description it was shown with in shown.
    ui.AddClass(u"Test.Popup", &CreateFrameworkControl<RecordingPopup>);
    const std::string skin = UiSkinDocument(
        "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"200\" YSizeAbs=\"40\">"
        "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
        Holder("tableOnly", 0) + Holder("both", 60) + Holder("none", 120) +
        "</SubControl><SubControl Class=\"Test.Popup\" Name=\"contextMenu\" XSizeAbs=\"10\" "
        "YSizeAbs=\"10\"/>");
    // tableOnly and both carry the same one-item CONTEXT_MENU table, and none carries no table.
    // Only the installed menu below tells both apart from tableOnly.
    const std::string strings = UiStringsDocument(
        UiStringTable("Fixture.Panel|tableOnly", {{"CONTEXT_MENU.00.NID_FROM_TABLE", "From the table"}}) +
        UiStringTable("Fixture.Panel|both", {{"CONTEXT_MENU.00.NID_FROM_TABLE", "From the table"}}));
    ASSERT_TRUE(ui.Start(skin, strings));
    RCPtr<LMenuDescriptor> installed;
    LMenuDescriptor::Create(installed);
    installed->InsertItem(0, u"Installed", u"NID_INSTALLED", true, false);
    // Only both gets an installed menu, whose single item is NID_INSTALLED.
    ui.Find("both")->SetContextMenu(RCPtr<IMenuDescription>(installed.Get()));
    struct Case
    {
        const char* control;
        const char* id; // of the first item shown, "" for no menu
    };
    for (const Case& c : {Case{"tableOnly", ""}, Case{"both", "NID_INSTALLED"}, Case{"none", ""}})
    {
        ui.Click(c.control, 4);
        // The popup is looked up under the clicked control. For tableOnly and none it must not
        // exist at all, so a table alone never leads to a popup.
        const RCPtr<RecordingPopup> popup =
            ui.FindAs<RecordingPopup>(std::string(c.control) + "/contextMenu");
        if (*c.id == 0)
        {
            EXPECT_FALSE(popup) << c.control;
            continue;
        }
        // For both, the popup shows the installed item rather than the table's NID_FROM_TABLE.
        ASSERT_TRUE(popup && popup->shown) << c.control;
        EXPECT_EQ(std::string(popup->shown->GetNotificationId(0).ToUTF8().GetData()), c.id) << c.control;
    }
}

} // namespace
} // namespace OrbTest

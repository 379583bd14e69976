// The editor's own skin and strings on the UI fixture: the whole control tree with the names, classes
// and sizes the editor relies on, and every panel made from it.
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include "Panel/UI/DriverCommon/LDeviceView.h"
#include "Panel/UI/DriverCommon/LMainControl.h"
#include "Panel/UI/Panels/LKnobGroupPanel.h"
#include "Panel/UI/Panels/LPadGroupPanel.h"

#include <gtest/gtest.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// The window is started in SetUp, so a start that fails ends each test before its body runs.
class EditorSkinTest : public UiTest
{
protected:
    void SetUp() override { ASSERT_TRUE(StartEditorWindow(ui)); }
};

TEST_F(EditorSkinTest, TheTreeHasItsNamesClassesAndSizes)
{
    const RCPtr<LControl> root = ui.Root();
    ASSERT_TRUE(dynamic_cast<LMainControl*>(root.Get()));
    EXPECT_EQ(root->GetWidth(), 1200);
    EXPECT_EQ(root->GetHeight(), 750);
    const RCPtr<LControl> menu = ui.Find("mainMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetHeight(), 24);
    EXPECT_EQ(menu->GetWidth(), 1200);
    ASSERT_TRUE(ui.FindAs<LDeviceView>("viewDevice"));
    for (const char* bank : {"viewDevice/padBank1", "viewDevice/padBank2"})
        ASSERT_TRUE(ui.FindAs<LPadGroupPanel>(bank)) << bank;
    ASSERT_TRUE(ui.FindAs<LKnobGroupPanel>("viewDevice/knobBank1"));
    for (const char* path : {"viewDevice/padCommType", "viewDevice/knobCommType", "viewDevice/transport"})
        EXPECT_TRUE(ui.FindAs<LParamEditPanel>(path)) << path;
    for (const char* button : {"sendProgram1", "sendProgram4", "sendToRam", "getProgram1", "getProgram4"})
        EXPECT_TRUE(ui.Find(std::string("viewDevice/programBankPanel/") + button)) << button;
}

// Parameter ids are given out in tree order from the root: the two channels get 0 and 1, the
// transport gets 2, the sixteen pads get 3 to 18 (bank 1 pad 7 is 3 + 8 + 7), and the knobs start
// at 19, so knob 7 gets 26.
TEST_F(EditorSkinTest, TheDeviceIsNumberedFromTheRoot)
{
    auto device = ui.FindAs<LDeviceView>("viewDevice");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetCommunicationType(0)->GetFirstParamID(), 0);
    EXPECT_EQ(device->GetCommunicationType(5)->GetFirstParamID(), 1);
    EXPECT_EQ(device->GetTransport()->GetFirstParamID(), 2);
    EXPECT_EQ(device->GetPadBank(0)->GetPad(0)->GetFirstParamID(), 3);
    EXPECT_EQ(device->GetPadBank(1)->GetPad(7)->GetFirstParamID(), 18);
    EXPECT_EQ(device->GetKnobBank()->GetKnob(7)->GetFirstParamID(), 26);
    // There are only two pad banks, so index 2 returns nothing.
    EXPECT_FALSE(device->GetPadBank(2));
    EXPECT_EQ(ui.Find("viewDevice/knobBank1/knob3/knobNameLabel")->GetText(), WString(u"K3"));
}

} // namespace
} // namespace OrbTest

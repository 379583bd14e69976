// The panel: Tab and Shift+Tab among nested panels, Ctrl+Tab, panels with nothing to focus, keys that
// travel down to the sibling-key receivers of other panels and up to the global hot keys, and the
// framework class names that make panels.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiNotificationRecorder.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Control(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                    const std::string& looks, const std::string& inner = "", const std::string& extra = "")
{
    return "<SubControl Class=\"" + cls + "\" Name=\"" + name + "\" XPositionAbs=\"" + std::to_string(x) +
           "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" + std::to_string(w) +
           "\" YSizeAbs=\"" + std::to_string(h) + "\"" + extra + "><Skin Name=\"s\" LookList=\"" + looks +
           "\"/>" + inner + "</SubControl>";
}

std::string Button(const std::string& name, int x, const std::string& extra = "",
                   const std::string& cls = "Framework.Button")
{
    return Control(cls, name, x, 10, 40, 24, "Fixture.Button", "", extra);
}

// The root panel's route of the last key that reached its top (the controls it passed, in order).
class RecordingPanel : public LPanel
{
public:
    using LPanel::LPanel;
    int32_t OnKey(const ConstRCPtr<LKeyParam>& key) override
    {
        const int32_t result = LPanel::OnKey(key);
        if (!GetParent())
        {
            route.clear();
            for (uint32_t i = 0; i < key->GetPassedThrough().GetCount(); ++i)
                route.push_back(key->GetPassedThrough().GetAt(i)->GetName().ToUTF8().GetData());
            lastResult = result;
        }
        return result;
    }
    std::vector<std::string> route;
    int32_t lastResult = -1;
};

// Takes F7 when its parent offers it to its siblings.
class KeyTaker : public LControlClass<KeyTaker, LControl>
{
public:
    KeyTaker(LControl* parent, const WString& name) : LControlClass(parent, name) {}
    int32_t Initialize() override
    {
        const int32_t result = LControl::Initialize();
        CreateClassHandler();
        AddRequiredHandler(&KeyTaker::OnOffer, RCPtr<LNotificationDistributor>(GetParent()),
                           u"NID_SIBLING_KEY", ORB_THROW_SITE);
        return result;
    }
    int32_t OnOffer(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
    {
        auto* offer = dynamic_cast<LSiblingKeyParam*>(notification->GetParameter().Get());
        keys.push_back(offer->GetKeyWord());
        if ((offer->GetKeyWord() & 0x00FF0000u) == 0x00760000u)
            offer->SetResult(0);
        return 1;
    }
    std::vector<uint32_t> keys;
};

// A button whose text can be refused when the focus is to leave it, as an invalid field's is.
class RefusingButton : public LButton
{
public:
    using LButton::LButton;
    int32_t CanReleaseFocus() override { return refuse ? 0 : LButton::CanReleaseFocus(); }
    bool refuse = false;
};

// Panels with nothing to focus inside are kept from being focus targets themselves.
const std::string kNoTab = " TabStop=\"-1\"";

const std::string kSkin = UiSkinDocument(Control(
    "Test.RecordingPanel", "mainControl", 0, 0, 400, 300, "Fixture.Back",
    Control("Framework.Panel", "left", 10, 10, 120, 60, "Fixture.Panel",
            Button("a1", 10, "", "Test.RefusingButton") + Button("a2", 60)) +
        Control("Framework.ScrollChannel", "empty", 10, 80, 120, 60, "Fixture.Panel",
                Button("hidden", 10, " IsVisible=\"False\"") + Button("disabled", 60), kNoTab) +
        Control("Framework.ComboSlider.DropDownPanel", "right", 10, 150, 120, 60, "Fixture.Panel",
                Button("b1", 10) + Button("b2", 60)) +
        Control("Framework.Panel", "takers", 10, 220, 120, 60, "Fixture.Panel",
                Control("Test.KeyTaker", "taker", 0, 0, 10, 10, "Fixture.Panel", "", kNoTab), kNoTab)));

// F6 is the application's hot key; F8 only the window's (from its root control's table).
const std::string kStrings =
    UiStringsDocument(UiStringTable("|UiFixture", {{"GHK.NID_TEST_BOUND_KEY", "VKEY_F6"}}) +
                      UiStringTable("UiFixture|mainControl", {{"GHK.NID_TEST_WINDOW_KEY", "VKEY_F8"}}));

class PanelTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.AddClass(u"Test.RecordingPanel", &CreateFrameworkControl<RecordingPanel>);
        ui.AddClass(u"Test.KeyTaker", &CreateFrameworkControl<KeyTaker>);
        ui.AddClass(u"Test.RefusingButton", &CreateFrameworkControl<RefusingButton>);
        ui.SetWindowSize(400, 300);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        root = ui.FindAs<RecordingPanel>("");
        ASSERT_TRUE(root);
        ui.Find("empty/disabled")->SetEnabled(false);
    }

    std::string Focused()
    {
        const RCPtr<LControl> focus = ui.RootWindow().GetFocusControl();
        return focus ? std::string(focus->GetName().ToUTF8().GetData()) : std::string("(none)");
    }

    void Focus(const std::string& path) { ASSERT_EQ(ui.Find(path)->SetFocus(true), 0) << path; }

    RCPtr<RecordingPanel> root;
};

TEST_F(PanelTest, EveryPanelClassNameMakesAPanel)
{
    for (const char* path : {"left", "empty", "right", "takers"})
        EXPECT_TRUE(ui.FindAs<LPanel>(path)) << path;
}

TEST_F(PanelTest, TabMovesAcrossNestedPanelsAndSkipsAPanelWithNothingToFocus)
{
    struct Case
    {
        const char* from;
        const char* key;
        const char* to;
    };
    const Case cases[] = {
        {"left/a1", "VKEY_TAB", "a2"},
        // The last of a nested panel: on to the next panel of the parent; "empty" holds only a hidden
        // and a disabled button.
        {"left/a2", "VKEY_TAB", "b1"},
        {"right/b1", "Shift+VKEY_TAB", "a2"},
        {"left/a1", "Shift+VKEY_TAB", "b2"},
        // The last of the root panel's controls: round to the first.
        {"right/b2", "VKEY_TAB", "a1"},
    };
    for (const Case& c : cases)
    {
        Focus(c.from);
        ui.Key(c.key);
        EXPECT_EQ(Focused(), c.to) << c.from << " " << c.key;
    }
}

TEST_F(PanelTest, CtrlTabIsNeverUsedByAPanel)
{
    Focus("left/a1");
    ui.Key("Ctrl+VKEY_TAB");
    EXPECT_EQ(Focused(), "a1");
}

TEST_F(PanelTest, AKeyNobodyUsesEndsAtTheApplicationsHotKeysWithEveryPanelOnItsWay)
{
    ASSERT_TRUE(ui.RootWindow().GetHotKeyManager()->HasHotKey(u"NID_TEST_WINDOW_KEY"));
    const RCPtr<UiNotificationRecorder> recorder(new UiNotificationRecorder);
    recorder->Watch(GetApplicationNotificationCenter().Get(), u"NID_TEST_BOUND_KEY");
    recorder->Watch(&ui.RootWindow(), u"NID_TEST_WINDOW_KEY");
    const RCPtr<RefusingButton> refusing = ui.FindAs<RefusingButton>("left/a1");
    ASSERT_TRUE(refusing);
    struct Case
    {
        const char* focus;
        bool refuse;
        const char* key;
        std::vector<std::string> route;
        int32_t result;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {"right/b1", false, "VKEY_F5", {"b1", "right"}, 1, {}},
        {"right/b1", false, "VKEY_F6", {"b1", "right"}, 0, {"NID_TEST_BOUND_KEY"}},
        // The window's own keys are not asked at the root panel.
        {"right/b1", false, "VKEY_F8", {"b1", "right"}, 1, {}},
        // A focused field that refuses its text keeps it, and the command does not run.
        {"left/a1", true, "VKEY_F6", {"a1", "left"}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.focus) + " " + c.key);
        Focus(c.focus);
        refusing->refuse = c.refuse;
        recorder->Clear();
        ui.KeyDown(c.key);
        ui.Pump();
        EXPECT_EQ(root->route, c.route);
        EXPECT_EQ(root->lastResult, c.result);
        EXPECT_EQ(recorder->Ids(), c.delivered);
        refusing->refuse = false;
        ui.KeyUp(c.key);
    }
}

// A press goes down as a press and a release as a release: a release made into a press would step a
// scroll bar twice and never match a binding of the key's release.
TEST_F(PanelTest, APanelHandsTheKeysItsParentOffersDownToItsOwnReceiversAsTheyCame)
{
    const RCPtr<KeyTaker> taker = ui.FindAs<KeyTaker>("takers/taker");
    ASSERT_TRUE(taker);
    Focus("left/a1");
    for (const bool press : {true, false})
    {
        SCOPED_TRACE(press ? "press" : "release");
        taker->keys.clear();
        root->lastResult = -1;
        if (press)
            ui.KeyDown("VKEY_F7");
        else
            ui.KeyUp("VKEY_F7");
        ASSERT_EQ(taker->keys.size(), 1u);
        // F7 (virtual key 0x76).
        EXPECT_EQ(taker->keys.front() & 0x00FF0000u, 0x00760000u);
        EXPECT_EQ((taker->keys.front() & kKeyPressedBit) != 0, press);
        // The receiver used it: it went no higher.
        EXPECT_EQ(root->lastResult, 0);
    }
}

} // namespace
} // namespace OrbTest

// The dialog: its standard buttons end the modal window with their results, a listener may cancel a
// close, and the window's close box closes it like "buttonCancel".
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Controls/Dialog/LDialog.h"
#include "OrbFramework/Controls/ScrollView/LScrollView.h"
#include "Platform/Window/HostMessage.h"
#include "Platform/Window/VirtualKeys.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

// Sets cancel on every "NID_DIALOG_CLOSING" while armed.
class Canceller : public LNotificationClient
{
public:
    // Read on each closing notification, so clearing it lets the next close through without
    // unsubscribing.
    bool armed = true;
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>&,
                                const RCPtr<LNotification>& notification) override
    {
        // Only an LCancelArgs parameter is touched; any other parameter leaves the cast null and
        // is ignored. The parameter comes back const, so the const_cast is what allows writing
        // cancel.
        if (auto* args = dynamic_cast<LCancelArgs*>(
                const_cast<LRefCountedObject*>(notification->GetParameter().Get())))
            args->cancel = armed;
        return 0;
    }

protected:
    // Protected, so the object cannot live on the stack or be deleted directly and is released
    // only through its RCPtr reference count.
    ~Canceller() override = default;
};

// Builds the XML for a 60 by 24 framework button at an absolute position inside its parent.
std::string Button(const std::string& name, int x, int y)
{
    return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" XPositionAbs=\"" +
           std::to_string(x) + "\" YPositionAbs=\"" + std::to_string(y) +
           "\" XSizeAbs=\"60\" YSizeAbs=\"24\"><Skin Name=\"b\" LookList=\"Fixture.Button\"/></SubControl>";
}

// Nine buttons sit directly in the dialog: the eight standard names plus "ButtonOK" with a capital
// B. "inner" holds a second "buttonOK" one level down. These two decoys serve
// OnlyDirectChildrenWithTheExactNamesAreStandardButtons.
const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"200\" YSizeAbs=\"100\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/></SubControl>"
    "<SubControl Class=\"Test.Dialog\" Name=\"dialog\" XSizeAbs=\"300\" YSizeAbs=\"140\">"
    "<Skin Name=\"d\" LookList=\"Fixture.Panel\"/>" +
    Button("buttonOK", 10, 10) + Button("buttonClose", 80, 10) + Button("buttonCancel", 150, 10) +
    Button("buttonAbort", 220, 10) + Button("buttonRetry", 10, 40) + Button("buttonIgnore", 80, 40) +
    Button("buttonYes", 150, 40) + Button("buttonNo", 220, 40) + Button("ButtonOK", 10, 70) +
    "<SubControl Class=\"Fixture.Panel\" Name=\"inner\" XPositionAbs=\"80\" YPositionAbs=\"70\" "
    "XSizeAbs=\"200\" "
    "YSizeAbs=\"60\"><Skin Name=\"i\" LookList=\"Fixture.Panel\"/>" +
    Button("buttonOK", 10, 10) + "</SubControl></SubControl>");

class DialogTest : public UiTest
{
protected:
    void SetUp() override
    {
        // Registered before Start, which loads kSkin, whose "dialog" entry names this class.
        ui.AddClass(u"Test.Dialog", &CreateFrameworkControl<LDialog>);
        ASSERT_TRUE(ui.Start(kSkin));
    }

    RCPtr<LDialog> MakeDialog()
    {
        RCPtr<LControl> made;
        // Each call builds a new dialog from the skin's "dialog" entry with no root window
        // services. DynamicCast yields null if the made control is not an LDialog, which callers
        // assert against.
        ui.Factory().CreateControlByName(made, u"dialog", RCPtr<IRootWindowServices>());
        return DynamicCast<LDialog>(made);
    }

    // Clicks the dialog's control at the path once its window is up.
    void ClickLater(const RCPtr<LDialog>& dialog, const std::vector<WString>& path, uint32_t delay = 50)
    {
        // The lambda runs after the delay from inside ShowModal's message loop, so TopWindow is
        // then the dialog's window.
        ui.After(delay,
                 [this, dialog, path]
                 {
                     RCPtr<LControl> control(dialog.Get());
                     // Each name descends one child level, starting from the dialog.
                     for (const WString& name : path)
                         control = control->FindChildByName(name);
                     ASSERT_TRUE(control);
                     ui.ClickIn(ui.TopWindow(), UiFixture::CenterInWindow(*control));
                 });
    }
};

TEST_F(DialogTest, EachStandardButtonEndsTheModalWindowWithItsResult)
{
    struct Case
    {
        const char16_t* button;
        int32_t result;
    };
    // OK and Close share 1, Cancel gives 2, and Abort through No give 3 to 7 in order.
    const Case cases[] = {{u"buttonOK", 1},    {u"buttonClose", 1}, {u"buttonCancel", 2},
                          {u"buttonAbort", 3}, {u"buttonRetry", 4}, {u"buttonIgnore", 5},
                          {u"buttonYes", 6},   {u"buttonNo", 7}};
    for (const Case& c : cases)
    {
        // Each case needs a new dialog, because each click ends the previous dialog and destroys
        // its window.
        const RCPtr<LDialog> dialog = MakeDialog();
        ASSERT_TRUE(dialog);
        const auto closing = ui.Record("", {});
        closing->Watch(dialog.Get(), u"NID_DIALOG_CLOSING");
        closing->Watch(dialog.Get(), u"NID_DIALOG_CLOSED");
        ClickLater(dialog, {c.button});
        EXPECT_EQ(dialog->ShowModal(), c.result) << WString(c.button).ToUTF8().GetData();
        EXPECT_EQ(dialog->GetResult(), c.result);
        // Each close sends exactly one closing and then one closed notification, in that order.
        EXPECT_THAT(closing->Ids(), ElementsAre("NID_DIALOG_CLOSING", "NID_DIALOG_CLOSED"));
        EXPECT_TRUE(ui.TopWindow()->GetNative().IsDestroyed());
    }
}

TEST_F(DialogTest, OnlyDirectChildrenWithTheExactNamesAreStandardButtons)
{
    for (const std::vector<WString>& path :
         {std::vector<WString>{u"ButtonOK"}, std::vector<WString>{u"inner", u"buttonOK"}})
    {
        const RCPtr<LDialog> dialog = MakeDialog();
        ClickLater(dialog, path);
        // By 100 ms the decoy click at 50 ms has happened, yet no close is pending and both the
        // main and the dialog windows still count.
        ui.After(100,
                 [&]
                 {
                     EXPECT_FALSE(ui.TopWindow()->GetRootWindow()->IsClosePending());
                     EXPECT_EQ(ui.App().GetRootWindowCount(), 2u);
                     // This close is the one that ends the loop, so a return of 6 shows that the
                     // decoy supplied no result.
                     dialog->Close(6);
                 });
        EXPECT_EQ(dialog->ShowModal(), 6);
    }
}

TEST_F(DialogTest, AClosingListenerKeepsTheDialogOpenUntilACloseItLetsThrough)
{
    const RCPtr<LDialog> dialog = MakeDialog();
    RCPtr<Canceller> canceller(new Canceller());
    canceller->Subscribe(RCPtr<LNotificationDistributor>(dialog.Get()), u"NID_DIALOG_CLOSING");
    const auto closed = ui.Record("", {});
    closed->Watch(dialog.Get(), u"NID_DIALOG_CLOSED");
    // At 50 ms the Yes click asks to close with 6, and the armed canceller refuses.
    ClickLater(dialog, {u"buttonYes"});
    // The window's close box asks the same way, with the result 2.
    ui.After(
        100, [&]
        { ui.SendTo(ui.TopWindow(), Platform::MakeWindowMessage(Platform::HostMessageKind::CloseBox, 0)); });
    ui.After(150,
             [&]
             {
                 // After the refused close box request the result reads 2, so each attempt stores
                 // its result even when a listener cancels it. Still no closed notification and
                 // still two root windows.
                 EXPECT_EQ(dialog->GetResult(), 2);
                 EXPECT_EQ(closed->Count("NID_DIALOG_CLOSED"), 0u);
                 EXPECT_EQ(ui.App().GetRootWindowCount(), 2u);
                 // Disarming lets this Close(4) pass, which ends ShowModal with 4.
                 canceller->armed = false;
                 dialog->Close(4);
             });
    EXPECT_EQ(dialog->ShowModal(), 4);
    EXPECT_EQ(closed->Count("NID_DIALOG_CLOSED"), 1u);
    // Detaches the canceller from the dialog before both are released.
    canceller->UnsubscribeAll();
}

TEST_F(DialogTest, TheCloseBoxClosesWithTwo)
{
    const RCPtr<LDialog> dialog = MakeDialog();
    ui.After(
        50, [&]
        { ui.SendTo(ui.TopWindow(), Platform::MakeWindowMessage(Platform::HostMessageKind::CloseBox, 0)); });
    EXPECT_EQ(dialog->ShowModal(), 2);
}

// Escape closes like the close box; with Ctrl held it is some other key's business.
TEST_F(DialogTest, EscapeClosesWithTwo)
{
    const auto escape = [&](uint32_t keysDown)
    {
        // keysDown carries the modifier state, so the same Escape key is sent once with Ctrl and
        // once without.
        Platform::HostMessage key =
            Platform::MakeKeyMessage(Platform::HostMessageKind::KeyDown, 0, 0x1B, false, keysDown);
        ui.SendTo(ui.TopWindow(), key);
    };
    const RCPtr<LDialog> dialog = MakeDialog();
    ui.After(50,
             [&]
             {
                 // The system hands the keyboard to the window shown over its owner.
                 ui.SendTo(ui.TopWindow(),
                           Platform::MakeWindowMessage(Platform::HostMessageKind::FocusGained, 0));
                 // Sent right after focus arrives, so any refusal comes from the Ctrl modifier and
                 // not from missing focus.
                 escape(Platform::ModifierKeyDown::LeftControl);
             });
    ui.After(100,
             [&]
             {
                 // A result of 0 means no close has stored a result yet.
                 EXPECT_EQ(dialog->GetResult(), 0) << "Ctrl+Escape closed the dialog";
                 escape(0);
             });
    // A fallback only: if Escape fails, ShowModal returns 9 and the test fails instead of hanging.
    ui.After(300, [&] { dialog->Close(9); });
    EXPECT_EQ(dialog->ShowModal(), 2);
}

TEST_F(DialogTest, ADialogWithoutWindowStillAnnouncesItsClose)
{
    const RCPtr<LDialog> dialog = MakeDialog();
    const auto closed = ui.Record("", {});
    closed->Watch(dialog.Get(), u"NID_DIALOG_CLOSED");
    // The dialog is never shown, yet Close still stores the result and sends one closed
    // notification.
    dialog->Close(5);
    EXPECT_EQ(dialog->GetResult(), 5);
    EXPECT_EQ(closed->Count("NID_DIALOG_CLOSED"), 1u);
    // Names are matched case-sensitively, so the lower-case "buttonok" maps to 0, which is no
    // standard result.
    EXPECT_EQ(LDialog::ResultOfButtonName(u"buttonok"), 0);
}

TEST_F(DialogTest, ADialogIsAScrollViewWhoseContentExtentItSets)
{
    const RCPtr<LDialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    // The cast goes through the LControl base to reach the LScrollView side of the dialog.
    const RCPtr<LScrollView> view = DynamicCast<LScrollView>(RCPtr<LControl>(dialog.Get()));
    ASSERT_TRUE(view);
    // Returns 0 on success, and the extent reads back exactly as set.
    EXPECT_EQ(view->SetClientExtent(600, 280), 0);
    EXPECT_EQ(view->GetClientExtent().x, 600);
    EXPECT_EQ(view->GetClientExtent().y, 280);
}

} // namespace
} // namespace OrbTest

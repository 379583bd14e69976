/*
 * A skin-built dialog whose ways of closing all end in Close. Initialize binds the left click of
 * each standard-named child to OnStandardButton. OnKeyHook and OnKey close with 2 on a plain
 * Escape, and CloseDialogFromWindow lets the root window's close box do the same. Close stores the
 * result, lets "NID_DIALOG_CLOSING" listeners cancel, closes the hosting root window, sends
 * "NID_DIALOG_CLOSED" and calls OnClosed.
 */
#include "OrbFramework/Controls/Dialog/LDialog.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/Application/LRootWindow.h"

namespace Orb
{

namespace
{
struct StandardButton
{
    const char16_t* name;
    int32_t result;
};

constexpr uint32_t kEscapeVirtualKey = 0x1B;
constexpr int32_t kCancelResult = 2;

bool IsPlainEscape(const LKeyParam& key)
{
    const uint32_t word = key.GetKeyWord();
    // Escape with Ctrl, Shift or Alt held is not plain and passes on to the base.
    return IsVirtualKeyPress(word) && GetVirtualKeyOf(word) == kEscapeVirtualKey &&
           (word & (kKeyCtrlBit | kKeyShiftBit | kKeyAltBit)) == 0;
}

// Looked up from the last to the first.
constexpr StandardButton kStandardButtons[] = {
    {u"buttonOK", 1},    {u"buttonClose", 1},  {u"buttonCancel", 2}, {u"buttonAbort", 3},
    {u"buttonRetry", 4}, {u"buttonIgnore", 5}, {u"buttonYes", 6},    {u"buttonNo", 7},
};
} // namespace

LDialog::LDialog(LControl* parent, const WString& name) : LControlClass<LDialog, LScrollView>(parent, name) {}

int32_t LDialog::ResultOfButtonName(const WString& name)
{
    // This is an exact, case-sensitive comparison, and "buttonOK" and "buttonClose" both give 1.
    for (const StandardButton& button : kStandardButtons)
        if (name == WString(button.name))
            return button.result;
    return 0;
}

int32_t LDialog::Initialize()
{
    // A failing base does not keep the standard buttons from being bound; its result is returned.
    const int32_t result = LScrollView::Initialize();
    CreateClassHandler();
    // Only children that exist get a handler; a missing standard button is simply skipped.
    for (size_t i = std::size(kStandardButtons); i-- > 0;)
        if (const RCPtr<LControl> button = FindChildByName(kStandardButtons[i].name))
            mClassHandler->AddHandler(&LDialog::OnStandardButton,
                                      RCPtr<LNotificationDistributor>(button.Get()), u"NID_LEFT_CLICK");
    return result;
}

int32_t LDialog::OnStandardButton(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>&)
{
    LControl* button = dynamic_cast<LControl*>(sender.Get());
    if (button == nullptr)
        return 1;
    const WString& name = button->GetName();
    if (name == WString(u"buttonOK") || name == WString(u"buttonClose"))
    {
        // A modal panel elsewhere that holds the input refuses the focus: the click is ignored.
        if (button->SetFocus(true) < 0)
            return 1;
        Close(1);
        return 1;
    }
    const int32_t result = ResultOfButtonName(name);
    // Names that map to 0 are ignored; 1 was dealt with above.
    if (result > 1)
        Close(result);
    return 1;
}

void LDialog::Close(int32_t result)
{
    const RCPtr<LControl> hold(this);
    // The result is stored before the listeners are asked, so they can read it with GetResult; a
    // cancelled close still leaves it set.
    mResult = result;
    const RCPtr<LCancelArgs> args = LCancelArgs::Create();
    DistributeNotification(u"NID_DIALOG_CLOSING", ConstRCPtr<LRefCountedObject>(args.Get()));
    if (args->cancel)
        return;
    // The parent's root window is used when there is a parent, else the dialog's own. Only an
    // LRootWindow host is closed, but the notification and OnClosed follow either way.
    const RCPtr<IRootWindowServices> host = GetParent() ? GetParent()->GetRootWindow() : GetRootWindow();
    if (LRootWindow* window = dynamic_cast<LRootWindow*>(host.Get()))
        window->Close(result);
    DistributeNotification(u"NID_DIALOG_CLOSED");
    OnClosed();
}

int32_t LDialog::OnClosed()
{
    return S_OK;
}

int32_t LDialog::ShowModal()
{
    const RCPtr<LDialog> hold(this);
    LFrameworkApp* app = dynamic_cast<LFrameworkApp*>(GetFrameworkApp());
    if (app == nullptr)
        return E_FAIL;
    return app->RunModal(RCPtr<LControl>(this), 1);
}

int32_t LDialog::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    // Escape is taken both in the hook and in the ordinary key path, so it closes the dialog
    // whichever path delivers it.
    if (key && IsPlainEscape(*key))
    {
        Close(kCancelResult);
        return S_OK;
    }
    return LScrollView::OnKeyHook(key);
}

int32_t LDialog::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    if (key && IsPlainEscape(*key))
    {
        Close(kCancelResult);
        return S_OK;
    }
    return LScrollView::OnKey(key);
}

bool CloseDialogFromWindow(LControl* control, int32_t result)
{
    LDialog* dialog = dynamic_cast<LDialog*>(control);
    // Returning false tells the root window the control is not a dialog, so nothing was closed.
    if (dialog == nullptr)
        return false;
    dialog->Close(result);
    return true;
}

} // namespace Orb

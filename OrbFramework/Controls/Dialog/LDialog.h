// The base of the modal dialogs built from a skin, a scroll view. Direct children with the standard
// names close it with their result when clicked: "buttonOK" and "buttonClose" 1, "buttonCancel" 2,
// "buttonAbort" 3, "buttonRetry" 4, "buttonIgnore" 5, "buttonYes" 6, "buttonNo" 7 (names compared exactly). A
// close first asks the listeners of "NID_DIALOG_CLOSING", any of which may cancel it; a close that goes ahead
// ends the window's modal loop with the result at the window's next pump and sends
// "NID_DIALOG_CLOSED". The window's close box closes with 2, and so does Escape, whichever of its
// controls has the focus (a control that takes Escape itself, an open list say, keeps it). The class has
// no skin name of its own: the application's dialog classes derive from it.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Dialog/LCancelArgs.h"
#include "OrbFramework/Controls/ScrollView/LScrollView.h"

namespace Orb
{

class LDialog : public LControlClass<LDialog, LScrollView>
{
public:
    LDialog(LControl* parent, const WString& name);

    int32_t Initialize() override;

    // Shows the dialog in a modal window of its own; the result of the Close that ended it, or E_FAIL
    // when no window can be made.
    virtual int32_t ShowModal();
    // Called at the end of a close that went ahead.
    virtual int32_t OnClosed();

    void Close(int32_t result);
    int32_t GetResult() const { return mResult; }

    // The result a standard button's name stands for; 0 for any other name.
    static int32_t ResultOfButtonName(const WString& name);

    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnKey(const ConstRCPtr<LKeyParam>& key) override;

protected:
    ~LDialog() override = default;

private:
    int32_t OnStandardButton(const RCPtr<LNotificationDistributor>& sender,
                             const RCPtr<LNotification>& notification);

    int32_t mResult = 0;
};

// The root window's close box of a dialog's window: a dialog closes with 2 (which its listeners may
// cancel); true when the control is a dialog.
bool CloseDialogFromWindow(LControl* control, int32_t result);

} // namespace Orb

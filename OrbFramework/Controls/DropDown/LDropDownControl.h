// The base of controls that open a part below or above themselves (the combo box, the combo slider,
// the combo menu). It decides when the part opens and closes in answer to presses and focus changes;
// the derived class owns the part, places and fills it.
//
// A press on the control runs SetFocus, then the control's own "NID_MOUSE_DOWN", then the capture that
// sets the pressed condition. A closed part opens on the pressed condition. An open part is closed by
// SetFocus, and the same press must not open it again: the focus step remembers that it closed the
// part, the press notification turns that into "ignore the next press", and the pressed condition only
// clears that mark. Losing the focus closes the part.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"

namespace Orb
{

class LDropDownControl : public LControlClass<LDropDownControl, LControl>
{
public:
    LDropDownControl(LControl* parent, const WString& name);

    // ---- Own operations ----
    // The part exists, is visible and has a width and a height above 0.
    virtual bool IsDropDownOpen() = 0;
    // Opens (places, fills and shows) or closes the part.
    virtual int32_t ShowDropDown(bool show) = 0;

    bool IsClosedOnFocus() const { return mClosedOnFocus; }
    bool IsIgnoringNextPress() const { return mIgnoreNextPress; }

    // ---- Overrides of the control base ----
    int32_t Initialize() override;
    int32_t SetFocus(bool forward) override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t KillFocus() override;

protected:
    ~LDropDownControl() override = default;

private:
    int32_t OnOwnMouseDown(const RCPtr<LNotificationDistributor>& sender,
                           const RCPtr<LNotification>& notification);

    bool mClosedOnFocus = false;
    bool mIgnoreNextPress = false;
};

} // namespace Orb

// The row of a checked list ("Framework.CheckedListBoxItem"): a list row with a check box, its child
// button "checkBox". The box never takes the focus and shows the row's tooltip; while the pointer is on
// the box the row shows its hover look.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/ListBoxItem/LListBoxItem.h"

namespace Orb
{

class LBitmap;
class LButton;

class LCheckedListBoxItem : public LControlClass<LCheckedListBoxItem, LListBoxItem>
{
public:
    LCheckedListBoxItem(LControl* parent, const WString& name);

    // The child "checkBox" when it is a button, else null.
    RCPtr<LButton> GetCheckBox();
    void SetCheckBoxChecked(bool checked);
    void SetCheckBoxVisible(bool visible);
    // Every look of the box gets the image (null clears it). 0.
    int32_t SetCheckBoxIcon(const RCPtr<LBitmap>& bitmap);
    // The box shows the look once the row is made; 1 before that or without a box.
    int32_t SetCheckBoxLook(int32_t lookIndex);
    // The row shows the look alone; true when it has that look.
    virtual bool ShowLookIndex(int32_t lookIndex);

    int32_t Initialize() override;

protected:
    ~LCheckedListBoxItem() override = default;

private:
    int32_t OnCheckBoxHoverChange(const RCPtr<LNotificationDistributor>& sender,
                                  const RCPtr<LNotification>& notification);
};

} // namespace Orb

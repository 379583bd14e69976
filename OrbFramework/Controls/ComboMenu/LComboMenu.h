// One entry of the menu bar ("Framework.ComboMenu"): a drop-down control whose part is its child popup
// menu "popupMenu". It shows one of four looks (0 normal, 1 pointer over it, 2 its menu open, 3
// disabled), opens its popup inside the root control, hands a press over to the popup so that
// press-drag-release chooses an item, closes the popup when an item is chosen, and moves an open menu
// to itself when the pointer slides onto it along the bar.
#pragma once

#include "OrbFramework/Controls/DropDown/LDropDownControl.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"

namespace Orb
{

class LPopupMenu;

class LComboMenu : public LControlClass<LComboMenu, LDropDownControl>
{
public:
    LComboMenu(LControl* parent, const WString& name);

    // The child "popupMenu" when it is a popup menu, else null.
    RCPtr<LPopupMenu> GetPopupMenu();
    RCPtr<LMenuDescriptor> GetMenuDescriptor();
    // The entry among the parent's children (this one included) whose popup is open; null when none.
    RCPtr<LComboMenu> FindOpenMenu();

    bool IsDropDownOpen() override;
    int32_t ShowDropDown(bool show) override;

    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // Escape that the open popup leaves to its entry closes the popup and gives the focus back to the
    // control that had it before the menu bar took it.
    int32_t OnKey(const ConstRCPtr<LKeyParam>& key) override;
    // E_FAIL without a popup menu child.
    int32_t Initialize() override;
    int32_t OnCreated() override;

protected:
    ~LComboMenu() override = default;

private:
    int32_t OnPopupVisibilityChange(const RCPtr<LNotificationDistributor>& sender,
                                    const RCPtr<LNotification>& notification);
    int32_t OnPopupItemActivated(const RCPtr<LNotificationDistributor>& sender,
                                 const RCPtr<LNotification>& notification);
    // Look 1 under the pointer, else 0.
    void ShowRestingLook();

    double mPopupOffsetX = 0.0;
    PointD mPressPoint;
};

} // namespace Orb

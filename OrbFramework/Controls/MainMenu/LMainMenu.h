// The menu bar ("Framework.MainMenu"): one combo menu per menu, cloned from the
// skin's hidden child "templateMenu", with the labels ("MENU_LABEL.n") and
// menus ("CONTEXT_MENU" groups) of the bar's string table. A chosen command
// goes to the root window's queue, so the application's handlers get it at the
// next pump; the item states before a menu opens come from the bar's command
// target; edit commands act on the control that had the focus before the bar
// took it.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"

namespace Orb
{

class LComboMenu;

class LMainMenu : public LControl
{
public:
    LMainMenu(LControl* parent, const WString& name);

    // 0; E_INVALIDARG when a child has the name; E_FAIL without a template to
    // clone.
    int32_t AddMenu(const WString& name);
    // E_INVALIDARG for an index past the menus; else InsertMenuBefore's answer.
    int32_t InsertMenu(uint32_t menuIndex, const WString& name, const WString& label,
                       const RCPtr<LMenuDescriptor>& menu);
    // The new menu's index, or a negative result. An empty before appends.
    int32_t InsertMenuBefore(const WString& before, const WString& name, const WString& label,
                             const RCPtr<LMenuDescriptor>& menu);
    WString GetMenuName(uint32_t menuIndex);
    // -1 when no added menu has the name (the skin's own menus included).
    int32_t GetMenuIndex(const WString& name);
    // The position among the combo-menu children, searched from the last; -1 when
    // none.
    int32_t FindComboMenu(const WString& name);
    RCPtr<LComboMenu> GetComboMenu(uint32_t position);
    uint32_t GetComboMenuCount();
    uint32_t GetMenuCount() { return GetComboMenuCount() - uint32_t(mFixedMenuCount); }
    // True when the updater was already the target.
    bool SetCommandTarget(const RCPtr<LMenuItemUpdater>& target);
    void SetPopupItemUpdater(LComboMenu* menu, const RCPtr<LMenuItemUpdater>& updater);
    const RCPtr<LControl>& GetPreviousFocus() const { return mPreviousFocus; }

    // ---- Overrides ----
    RCPtr<LControl> GetEditTarget() override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t RegisterNotifications() override;
    int32_t UpdateMenuItem(const IMenuDescription* menu, int32_t itemIndex, const WString& notificationId,
                           LMenuItemState& state) override;
    int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    int32_t Initialize() override;
    int32_t AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor) override;

protected:
    ~LMainMenu() override = default;

private:
    void ConnectPopup(LComboMenu* menu);

    RCPtr<LControl> mPreviousFocus;
    RCPtr<LControlDescriptor> mTemplateDescriptor;
    RCPtr<LMenuItemUpdater> mCommandTarget;
    int32_t mFixedMenuCount = 0;
    bool mTemplateFound = false;
};

} // namespace Orb

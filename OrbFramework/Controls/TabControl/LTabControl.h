// A panel that shows one of several pages, chosen by a row of tab buttons ("Framework.TabControl"). The
// child "buttonHolder" holds the tab buttons, "pageHolder" the pages; a tab and its page share their
// position among their holder's children, and a tab is named by its button's name. Selecting a tab
// sends "NID_TAB_SELECTED" with its page (null when it has none).
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"

namespace Orb
{

class LTabControl : public LControlClass<LTabControl, LPanel>
{
public:
    LTabControl(LControl* parent, const WString& name);

    // ---- Own operations ----
    virtual int32_t GetTabCount();
    // The position of the last tab button of that name, or -1.
    virtual int32_t GetTabIndex(const WString& name);
    virtual int32_t GetSelectedTabIndex();
    virtual RCPtr<LControl> GetSelectedPage();
    virtual WString GetSelectedTabName() const { return mSelectedTabName; }
    virtual RCPtr<LControl> GetPage(const WString& name);
    virtual RCPtr<LControl> GetPageAt(int32_t position);
    virtual RCPtr<LControl> GetTab(const WString& name);
    virtual RCPtr<LControl> GetTabAt(int32_t position);
    // Shows the tab's page alone; an unknown name hides every page. 0, or E_FAIL without both holders.
    virtual int32_t SelectTab(const WString& name);
    // The position counts in the buttons' tab order. E_FAIL past the buttons or for a non-button.
    virtual int32_t SelectTabAt(int32_t position);
    // Called by SelectTab with the new position, before the page is shown.
    virtual int32_t OnTabSelected(int32_t position);

    // ---- Overrides ----
    // E_FAIL when the panel fails or no tab can be selected (no holders, no buttons).
    int32_t Initialize() override;
    // A new skin shows the tab selected before.
    int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;

protected:
    ~LTabControl() override = default;

private:
    int32_t OnTabClicked(const RCPtr<LNotificationDistributor>& sender,
                         const RCPtr<LNotification>& notification);
    RCPtr<LControl> ChildAt(LPanel* holder, int32_t position);

    RCPtr<LPanel> mButtonHolder;
    RCPtr<LPanel> mPageHolder;
    WString mSelectedTabName;
};

} // namespace Orb

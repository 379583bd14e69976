// The general container of the skin ("Framework.Panel", "Framework.ScrollChannel",
// "Framework.ComboSlider.DropDownPanel"): a scroll view that groups controls, hands the keys its
// parent offers to its siblings down to its own sibling-key receivers, moves the focus with Tab and
// Shift+Tab among its children (a nested panel hands Tab over to its parent at either end, the root
// panel wraps around) and passes keys nobody used up the tree, ending at the global hot keys.
#pragma once

#include "OrbFramework/Controls/ScrollView/LScrollView.h"

namespace Orb
{

class LPanel : public LScrollView
{
public:
    LPanel(LControl* parent, const WString& name);

    RCPtr<LControl> GetNextChildInTabOrder(LControl* child, bool backwards) override;
    int32_t OnKey(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnTabKey(const ConstRCPtr<LKeyParam>& key) override;
    int32_t Initialize() override;

    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;

protected:
    ~LPanel() override;

private:
    using PanelHandler = LNotificationHandler<LPanel>;

    int32_t OnParentSiblingKey(const RCPtr<LNotificationDistributor>& sender,
                               const RCPtr<LNotification>& notification);

    RCPtr<PanelHandler> mPanelHandler;
};

} // namespace Orb

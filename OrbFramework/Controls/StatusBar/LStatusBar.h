// One line of status text in the label child "label1" ("Framework.StatusBar"). A posted text goes
// through the bar's own notification queue, where a later text replaces one not yet shown and the
// newest is shown at the next frame; an immediate text is shown at once with a repaint of the window.
// The bar holds itself (an internal reference) while its queue lives; releasing its internal
// references shuts the queue down and drops pending texts.
#pragma once

#include "OrbFramework/ControlBase/Control/StatusBarControl.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Label/LLabel.h"
#include "OrbFramework/Notification/LNotificationQueue.h"

namespace Orb
{

class LStatusBar : public LControlClass<LStatusBar, LControl>,
                   public LNotificationQueue,
                   public IStatusBarControl
{
public:
    LStatusBar(LControl* parent, const WString& name);

    // The label's "LABEL" text: what the bar shows when nothing else is to be said.
    WString GetDefaultText() const override;
    // The queue's answer: E_FAIL before Initialize and after the queue is shut down.
    int32_t PostText(const WString& text) override;
    // Pending posted texts first, then this one; repaints the window when attached to one. 0.
    int32_t SetTextNow(const WString& text) override;
    const RCPtr<LLabel>& GetLabel() const { return mLabel; }

    int32_t OnTick() override;
    // The base result; E_FAIL when the bar has no label "label1".
    int32_t Initialize() override;
    int32_t ApplyCreateParams() override;
    int32_t ReleaseInternalReferences() override;

protected:
    ~LStatusBar() override = default;

private:
    int32_t OnSetStatusText(const RCPtr<LNotificationDistributor>& sender,
                            const RCPtr<LNotification>& notification);

    RCPtr<LLabel> mLabel;
};

} // namespace Orb

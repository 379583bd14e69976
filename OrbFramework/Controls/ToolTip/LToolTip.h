// The tooltip ("Framework.ToolTip"): the small text box the control base pops up below the pointer
// for a control with a tooltip text. It appears 500 ms after it is asked for (at once when the previous
// tooltip vanished less than 50 ms ago, so moving along a row of controls keeps showing them), stays
// 5000 ms, then removes itself. It sits 20 pixels below the pointer, pushed inside the window, and is
// never wider than the window minus 8 pixels.
#pragma once

#include "OrbFramework/ControlBase/Control/PopupControls.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"

namespace Orb
{

class LToolTip : public LControl, public IToolTipControl
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kWaiting = 1,
        kShown = 2
    };

    static constexpr uint32_t kShowDelayMs = 500;
    static constexpr uint32_t kShowTimeMs = 5000;
    static constexpr uint32_t kChainWindowMs = 50;
    static constexpr int32_t kPointerGap = 20;
    static constexpr int32_t kWidthMargin = 8;

    LToolTip(LControl* parent, const WString& name);

    int32_t ShowAtCursor() override;
    int32_t Hide() override;
    void PlaceAtCursor();

    State GetState() const { return mState; }
    // When a visible tooltip was last hidden, on the application's millisecond clock; shared by all.
    static uint32_t GetLastHideTime();
    static void SetLastHideTime(uint32_t milliseconds);

    bool IsTransparentAt(const PointI& point) override;
    int32_t OnTick() override;
    int32_t ApplyCreateParams() override;
    int32_t OnCreated() override;

protected:
    ~LToolTip() override = default;

private:
    State mState = kIdle;
    uint32_t mStateTime = 0;
    bool mLeaving = false;
};

} // namespace Orb

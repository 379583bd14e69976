// The parameter of a list's item condition notifications ("NID_ITEM_HOVER_CONDITION_CHANGE",
// "NID_ITEM_LEFT_DRAG_CONDITION_CHANGE"): a row's condition change together with the item the row
// shows, the look it shows and whether the pointer is over it. Made for one notification and never
// copied; its storage comes from the pool of condition parameters.
#pragma once

#include "OrbFramework/ControlBase/Control/LConditionsParam.h"

namespace Orb
{

class LItemConditionsParam : public LConditionsParam
{
public:
    // itemIndex is -1 when the sender was not a row of the list.
    static RCPtr<LItemConditionsParam> Create(int32_t itemIndex, int32_t lookIndex, bool hover,
                                              uint32_t previous, uint32_t current, const PointD& point);

    int32_t GetItemIndex() const { return mItemIndex; }
    int32_t GetLookIndex() const { return mLookIndex; }
    bool GetHover() const { return mHover; }

protected:
    LItemConditionsParam(int32_t itemIndex, int32_t lookIndex, bool hover, uint32_t previous,
                         uint32_t current, const PointD& point)
        : LConditionsParam(previous, current, point), mItemIndex(itemIndex), mLookIndex(lookIndex),
          mHover(hover)
    {
    }
    ~LItemConditionsParam() override = default;

private:
    int32_t mItemIndex;
    int32_t mLookIndex;
    bool mHover;
};

} // namespace Orb

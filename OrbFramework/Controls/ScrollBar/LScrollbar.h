// The scroll bar ("Framework.ScrollBar"): a value 0..1 over a range its owner sets, moved by the
// thumb, by the arrow buttons "dec" and "inc" (repeating while held), by paging in the "channel" (0.4 s
// to the first repeat, then every 0.2 s, until the thumb reaches the pointer) and by the arrow, page,
// Home and End keys. Every change goes out as "NID_VALUE_CHANGE". A skin without a part simply lacks
// what needs it.
#pragma once

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/ScrollView/IScrollBarControl.h"

namespace Orb
{

class LScrollbar : public LControlClass<LScrollbar, LControl>, public IScrollBarControl
{
public:
    // Keyboard mask bits.
    static constexpr uint8_t kKeyUp = 0x01;
    static constexpr uint8_t kKeyDown = 0x02;
    static constexpr uint8_t kKeyLeft = 0x04;
    static constexpr uint8_t kKeyRight = 0x08;
    static constexpr uint8_t kKeyPageUp = 0x10;
    static constexpr uint8_t kKeyPageDown = 0x20;
    static constexpr uint8_t kKeyHome = 0x40;
    static constexpr uint8_t kKeyEnd = 0x80;

    LScrollbar(LControl* parent, const WString& name);

    double SetNormalizedValue(double t) override;
    int32_t SetValueRange(double minimum, double maximum, int32_t taper) override;
    int32_t OnEndResize() override;
    int32_t OnTick() override;
    int32_t Initialize() override;
    int32_t OnCreated() override;

    void UpdateThumbSize() override;
    void PositionThumb();
    // E_INVALIDARG when the mask does not fit in 8 bits (its low 8 bits are kept all the same).
    int32_t SetKeyboardMask(uint32_t mask);

    // What the owner (a scroll view) sets; nothing is notified.
    void SetLineStep(double step) override { mLineStep = step; }
    void SetPageStep(double step) override { mPageStep = step; }
    void SetThumbFraction(double fraction) override { mThumbFraction = fraction; }
    double GetLineStep() const override { return mLineStep; }
    double GetPageStep() const override { return mPageStep; }
    double GetThumbFraction() const override { return mThumbFraction; }
    bool IsVertical() const { return mVertical != 0; }
    bool IsDragging() const { return mDragging; }
    int32_t GetPagingDirection() const { return mPagingDirection; }
    double GetThumbLength() const { return mThumbLength; }
    double GetMinimumThumbLength() const { return mMinimumThumbLength; }
    uint8_t GetKeyboardMask() const { return mKeyboardMask; }
    const RCPtr<LButton>& GetThumb() const { return mThumb; }

protected:
    ~LScrollbar() override = default;

private:
    int32_t OnChannelDrag(const RCPtr<LNotificationDistributor>& sender,
                          const RCPtr<LNotification>& notification);
    int32_t OnChannelHover(const RCPtr<LNotificationDistributor>& sender,
                           const RCPtr<LNotification>& notification);
    int32_t OnThumbMove(const RCPtr<LNotificationDistributor>& sender,
                        const RCPtr<LNotification>& notification);
    int32_t OnThumbDrag(const RCPtr<LNotificationDistributor>& sender,
                        const RCPtr<LNotification>& notification);
    int32_t OnArrow(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>& notification);
    int32_t OnSiblingKey(const RCPtr<LNotificationDistributor>& sender,
                         const RCPtr<LNotification>& notification);

    int32_t Axis() const { return mVertical ? 1 : 0; }
    RCPtr<LControl> GetChannel();
    double ThumbPosition() const;
    void MoveThumbTo(double position);
    // 1 before the thumb, 2 after it, 0 on it or outside; the coordinate along the axis in the channel.
    int32_t HitTestChannel(double along) const;
    // The pointer's coordinate along the axis in the channel, from the root window.
    bool PointerInChannel(LControl* channel, double& along) const;
    void Page(int32_t direction);
    void UpdateChannelLook();

    int32_t mVertical = 1;
    RCPtr<LButton> mThumb;
    double mLineStep = 0.02;
    double mPageStep = 0.2;
    double mThumbFraction = 0.1;
    double mMinimumThumbLength = 10.0;
    double mThumbLength = 0.0;
    double mChannelStart = 0.0;
    double mChannelEnd = 0.0;
    double mChannelOrigin = 0.0;
    bool mDragging = false;
    int32_t mGrabOffsetX = 0;
    int32_t mGrabOffsetY = 0;
    int32_t mPagingDirection = 0;
    double mPageRepeatInterval = 0.2;
    double mPageRepeatDelay = 0.4;
    double mLastPageTick = 0.0;
    double mTimeToNextPage = 0.0;
    double mPendingValue = -1.0;
    uint8_t mKeyboardMask = 0;
};

} // namespace Orb

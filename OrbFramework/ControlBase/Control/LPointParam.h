// The parameters of mouse events that a root window hands to its controls: a point, a point with the
// modifier keys, a button press or release, and a wheel step. The three that mouse traffic makes by
// the hundred take their memory from their own process-wide pools (UIParameterPools.h).
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstddef>
#include <cstdint>

namespace Orb
{

class LPointParam : public virtual LRefCountedObject
{
public:
    LPointParam(int32_t x, int32_t y) : mX(x), mY(y) {}

    int32_t GetX() const { return mX; }
    int32_t GetY() const { return mY; }
    PointI GetPoint() const { return PointI(mX, mY); }

protected:
    ~LPointParam() override = default;

private:
    int32_t mX;
    int32_t mY;
};

class LPointWithModifiersParam : public LPointParam
{
public:
    // Modifiers: the 16-bit set of Ctrl 0x01, Shift 0x08, Alt 0x40 (with their side bits), Win 0x200.
    // Extra: 0 for events that come from the window.
    static ConstRCPtr<LPointWithModifiersParam> Create(const PointI& point, uint32_t modifiers,
                                                       uint32_t extra = 0);

    uint32_t GetModifiers() const { return mModifiers; }
    uint32_t GetExtra() const { return mExtra; }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;

protected:
    LPointWithModifiersParam(const PointI& point, uint32_t modifiers, uint32_t extra)
        : LPointParam(point.x, point.y), mModifiers(modifiers), mExtra(extra)
    {
    }
    ~LPointWithModifiersParam() override = default;

private:
    uint32_t mModifiers;
    uint32_t mExtra;
};

class LMouseButtonParam : public LPointWithModifiersParam
{
public:
    // Button 1 left, 2 middle, 4 right; buttons held: the same bits, at the time of the event.
    static ConstRCPtr<LMouseButtonParam> Create(uint32_t button, const PointI& point, uint32_t modifiers,
                                                uint32_t doubleClick, uint32_t buttonsHeld,
                                                uint32_t extra = 0);

    uint32_t GetButton() const { return mButton; }
    uint32_t GetDoubleClick() const { return mDoubleClick; }
    uint32_t GetButtonsHeld() const { return mButtonsHeld; }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;

protected:
    LMouseButtonParam(uint32_t button, const PointI& point, uint32_t modifiers, uint32_t doubleClick,
                      uint32_t buttonsHeld, uint32_t extra)
        : LPointWithModifiersParam(point, modifiers, extra), mButton(button), mDoubleClick(doubleClick),
          mButtonsHeld(buttonsHeld)
    {
    }
    ~LMouseButtonParam() override = default;

private:
    uint32_t mButton;
    uint32_t mDoubleClick;
    uint32_t mButtonsHeld;
};

class LMouseWheelParam : public LPointWithModifiersParam
{
public:
    // Direction 0 towards the user, 1 away (vertical), 2 and 3 horizontal. The point is in the
    // window's client coordinates, not the receiving control's: the step may climb to other controls.
    static ConstRCPtr<LMouseWheelParam> Create(const PointI& point, uint32_t modifiers, uint32_t direction);

    uint32_t GetDirection() const { return mDirection; }
    bool IsHorizontal() const { return mDirection != 0 && mDirection != 1; }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;

protected:
    LMouseWheelParam(const PointI& point, uint32_t modifiers, uint32_t direction)
        : LPointWithModifiersParam(point, modifiers, 0), mDirection(direction)
    {
    }
    ~LMouseWheelParam() override = default;

private:
    uint32_t mDirection;
};

} // namespace Orb

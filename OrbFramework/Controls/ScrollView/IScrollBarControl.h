// What a scroll view needs of its scroll bars beyond the control base (value range, normalized value):
// their steps and thumb size. The scroll bar class of the control library implements it; the view finds
// its bars among its children by this interface, so the UI core does not depend on the library.
#pragma once

namespace Orb
{

class IScrollBarControl
{
public:
    virtual void SetLineStep(double step) = 0;
    virtual void SetPageStep(double step) = 0;
    virtual void SetThumbFraction(double fraction) = 0;
    virtual double GetLineStep() const = 0;
    virtual double GetPageStep() const = 0;
    virtual double GetThumbFraction() const = 0;
    // Lays the thumb out again after its fraction changed.
    virtual void UpdateThumbSize() = 0;

protected:
    ~IScrollBarControl() = default;
};

} // namespace Orb

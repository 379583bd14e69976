// The parameter of "NID_VALUE_CHANGE": the control's new position in 0..1 and the value it stands for.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstddef>

namespace Orb
{

class LValueParam : public virtual LRefCountedObject
{
public:
    static ConstRCPtr<LValueParam> Create(double normalizedValue, double value);

    double GetNormalizedValue() const { return mNormalizedValue; }
    double GetValue() const { return mValue; }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;

protected:
    LValueParam(double normalizedValue, double value) : mNormalizedValue(normalizedValue), mValue(value) {}
    ~LValueParam() override = default;

private:
    double mNormalizedValue;
    double mValue;
};

} // namespace Orb

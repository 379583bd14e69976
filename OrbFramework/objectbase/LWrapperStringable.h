// A reference-counted value whose ToString is a function of the value. The instance the framework uses
// is a reference-counted wide text (LWrapperStringable<WString>): clipboard items, list texts and texts
// carried as notification parameters; its ToString is the text itself.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LTaggableObject.h"

#include <utility>

namespace Orb
{

template <class T, WString (*F)(const T&) = &StringToString, class B = LTaggableObject>
class LWrapperStringable : public T, public virtual B
{
public:
    explicit LWrapperStringable(const T& value) : T(value) {}

    // A new wrapper holding a copy of the value.
    static RCPtr<LWrapperStringable> Create(const T& value)
    {
        return RCPtr<LWrapperStringable>(new LWrapperStringable(value));
    }

    T& GetValue() { return *this; }
    const T& GetValue() const { return *this; }

    WString ToString() const override { return F(*this); }
};

} // namespace Orb

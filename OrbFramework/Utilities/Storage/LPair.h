// A reference-counted (first, second) pair: the entries of the hash lists' buckets and the carrier of
// one changed parameter value. Its text is ToText (first) when a text function is given.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Orb
{

template <class A, class B, auto ToText = nullptr> class LPair : public virtual LRefCountedObject
{
public:
    LPair(const A& firstValue, const B& secondValue) : first(firstValue), second(secondValue) {}

    static RCPtr<LPair> Create(const A& firstValue, const B& secondValue)
    {
        return RCPtr<LPair>(new LPair(firstValue, secondValue));
    }

    WString ToString() const override
    {
        if constexpr (std::is_same_v<decltype(ToText), std::nullptr_t>)
            return LRefCountedObject::ToString();
        else
            return ToText(first);
    }

    // Declared in this order so that destruction releases second first, then first.
    A first;
    B second;
};

} // namespace Orb

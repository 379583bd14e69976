// Makes a value type reference-counted by deriving from it: LWrapper<ParamValues, LRefCountedObject> is
// a parameter set that can be queued and shared like any other object.
#pragma once

#include "OrbFramework/objectbase/RCPtr.h"

#include <utility>

namespace Orb
{

template <class T, class B = LRefCountedObject> class LWrapper : public T, public virtual B
{
public:
    explicit LWrapper(const T& value) : T(value) {}
    explicit LWrapper(T&& value) : T(std::move(value)) {}

    static RCPtr<LWrapper> Create(const T& value) { return RCPtr<LWrapper>(new LWrapper(value)); }
    static RCPtr<LWrapper> Create(T&& value) { return RCPtr<LWrapper>(new LWrapper(std::move(value))); }

    T& GetValue() { return *this; }
    const T& GetValue() const { return *this; }
};

} // namespace Orb

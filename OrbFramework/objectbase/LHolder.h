// Makes one plain value reference-counted, e.g. an int or a bool carried as a notification parameter.
// The value starts at zero (0, false) and is read and written in place.
#pragma once

#include "OrbFramework/objectbase/RCPtr.h"

#include <memory>

namespace Orb
{

template <class T> class LHolder : public virtual LRefCountedObject
{
public:
    LHolder() : mValue(std::make_unique<T>()) {}
    LHolder(const LHolder&) = delete;
    LHolder& operator=(const LHolder&) = delete;

    // A new holder with its value zero, held by one reference.
    static RCPtr<LHolder> Create() { return RCPtr<LHolder>(new LHolder()); }

    T* Get() { return mValue.get(); }
    const T* Get() const { return mValue.get(); }
    T& Value() { return *mValue; }
    const T& Value() const { return *mValue; }

private:
    std::unique_ptr<T> mValue;
};

} // namespace Orb

// A small reference-counted object for container tests: it carries a number and counts how many of
// its kind are alive, so a test sees every release.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <functional>
#include <utility>
#include <vector>

namespace OrbTest
{

class CountedObject : public virtual Orb::LRefCountedObject
{
public:
    explicit CountedObject(int value = 0) : mValue(value) { ++Alive(); }
    ~CountedObject() override
    {
        --Alive();
        Destroyed().push_back(mValue);
    }

    int GetValue() const { return mValue; }
    int32_t GetCount() const { return GetReferenceCount(); }

    static int& Alive()
    {
        static int alive = 0;
        return alive;
    }
    // The values of destroyed objects, in the order they went.
    static std::vector<int>& Destroyed()
    {
        static std::vector<int> destroyed;
        return destroyed;
    }

    static Orb::RCPtr<CountedObject> Make(int value)
    {
        return Orb::RCPtr<CountedObject>(new CountedObject(value));
    }

private:
    int mValue;
};

// A counted object that runs a hook when it is destroyed, as an object that takes itself out of other
// lists on release does; the hook runs before the object counts as destroyed.
class HookedObject : public CountedObject
{
public:
    HookedObject(int value, std::function<void()> onRelease)
        : CountedObject(value), mOnRelease(std::move(onRelease))
    {
    }
    ~HookedObject() override { mOnRelease(); }

private:
    std::function<void()> mOnRelease;
};

} // namespace OrbTest

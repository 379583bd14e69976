// A small reference-counted object for container tests: it carries a number and counts how many of
// its kind are alive, so a test sees every release.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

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

} // namespace OrbTest

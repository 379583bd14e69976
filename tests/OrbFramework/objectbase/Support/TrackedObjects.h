// Reference-counted test objects that report their destruction, copying and release hooks.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <functional>

namespace OrbTest
{

// Counts destructions in a counter the test owns.
class Tracked : public virtual Orb::LRefCountedObject
{
public:
    explicit Tracked(int* destroyed = nullptr, int value = 0) : mDestroyed(destroyed), mValue(value) {}
    ~Tracked() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }
    int GetValue() const { return mValue; }
    void SetValue(int value) { mValue = value; }

protected:
    int* mDestroyed;
    int mValue;
};

// A tracked object that can be copied for copy-on-write; copies count in the same destruction counter.
class Copyable : public Tracked
{
public:
    using Tracked::Tracked;
    Orb::ConstRCPtr<Orb::LRefCountedObject> CreateCopy() const override
    {
        ++copies;
        return Orb::ConstRCPtr<Orb::LRefCountedObject>(new Copyable(mDestroyed, mValue));
    }
    inline static int copies = 0;
};

// Its copy is of another class, so a pointer to Copyable cannot hold it.
class CopiesToStranger : public Copyable
{
public:
    using Copyable::Copyable;
    Orb::ConstRCPtr<Orb::LRefCountedObject> CreateCopy() const override
    {
        return Orb::ConstRCPtr<Orb::LRefCountedObject>(new Tracked(mDestroyed));
    }
};

// Runs a test-given action as its release hook and counts the calls.
class Hooked : public Tracked
{
public:
    using Tracked::Tracked;
    int32_t ReleaseInternalReferences() override
    {
        ++hookCalls;
        if (onHook)
            onHook();
        return Orb::LRefCountedObject::ReleaseInternalReferences();
    }
    int hookCalls = 0;
    std::function<void()> onHook;
};

} // namespace OrbTest

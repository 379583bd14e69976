// Small reference-counted objects for the thread tests: a worker that runs a function, and an object
// that counts its own destruction.
#pragma once

#include "OrbFramework/Utilities/Threads/LThreadWorker.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace OrbTest
{

class FunctionWorker : public Orb::LThreadWorker
{
public:
    using Body = std::function<void(const Orb::ConstRCPtr<Orb::LRefCountedObject>&)>;

    static Orb::RCPtr<FunctionWorker> Create(Body body = {})
    {
        return Orb::RCPtr<FunctionWorker>(new FunctionWorker(std::move(body)));
    }

    int32_t DoWork(const Orb::ConstRCPtr<Orb::LRefCountedObject>& parameters) override
    {
        if (mBody)
            mBody(parameters);
        ++mRuns;
        return 0;
    }

    int GetRuns() const { return mRuns.load(); }

private:
    explicit FunctionWorker(Body body) : mBody(std::move(body)) {}

    Body mBody;
    std::atomic<int> mRuns{0};
};

class TrackedObject : public virtual Orb::LRefCountedObject
{
public:
    static Orb::RCPtr<TrackedObject> Create(int value = 0, std::atomic<int>* destructions = nullptr)
    {
        return Orb::RCPtr<TrackedObject>(new TrackedObject(value, destructions));
    }

    ~TrackedObject() override
    {
        if (mDestructions != nullptr)
            ++*mDestructions;
    }

    int GetValue() const { return mValue; }

private:
    TrackedObject(int value, std::atomic<int>* destructions) : mValue(value), mDestructions(destructions) {}

    int mValue;
    std::atomic<int>* mDestructions;
};

// Objects destroyed by a late thread tell the test through this: it runs a function when it goes.
class FarewellObject : public virtual Orb::LRefCountedObject
{
public:
    static Orb::RCPtr<FarewellObject> Create(std::function<void()> onDestruction)
    {
        return Orb::RCPtr<FarewellObject>(new FarewellObject(std::move(onDestruction)));
    }

    ~FarewellObject() override
    {
        if (mOnDestruction)
            mOnDestruction();
    }

private:
    explicit FarewellObject(std::function<void()> onDestruction) : mOnDestruction(std::move(onDestruction)) {}

    std::function<void()> mOnDestruction;
};

} // namespace OrbTest

// The parameters of the check events of a checked list: the item's index with optional data, and the
// check box's value.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LIndexedDataParam : public virtual LRefCountedObject
{
public:
    LIndexedDataParam(const RCPtr<LRefCountedObject>& data, int32_t index) : mData(data), mIndex(index) {}

    const RCPtr<LRefCountedObject>& GetData() const { return mData; }
    int32_t GetIndex() const { return mIndex; }

protected:
    ~LIndexedDataParam() override = default;

private:
    RCPtr<LRefCountedObject> mData;
    int32_t mIndex;
};

class LIndexedDataWithValueParam : public LIndexedDataParam
{
public:
    LIndexedDataWithValueParam(const RCPtr<LRefCountedObject>& data, int32_t index, double value)
        : LIndexedDataParam(data, index), mValue(value)
    {
    }

    double GetValue() const { return mValue; }

protected:
    ~LIndexedDataWithValueParam() override = default;

private:
    double mValue;
};

} // namespace Orb

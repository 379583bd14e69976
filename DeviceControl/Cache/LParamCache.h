// The current value of every top-level parameter of the program, one variant per parameter, addressed
// by the parameter's offset from the root module's first id. A parameter may also hold several values
// told apart by qualifiers; they are kept in one Orb::ParamValues compound, sorted by (id, qualifier).
//
// The cache has no lock: the root module calls it only while it holds its store lock, or while it is
// being initialised before any worker runs.
#pragma once

#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <vector>

class LParamCache : public virtual Orb::LRefCountedObject
{
public:
    // A cache of count empty entries.
    static Orb::RCPtr<LParamCache> Create(uint32_t count);

    // descriptor.id is the entry's index. Empty qualifier: the entry becomes a copy of value. Other
    // qualifier: the value is merged into the entry's compound under (index, qualifier). Answers 0 when
    // stored, 1 when the value was already there, -1 for an index outside the cache or a malformed
    // compound (which stays as it was). notify calls OnValueChanged after a change.
    virtual int32_t SetValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value, bool notify);
    // Empty qualifier: the entry itself, 0. Other qualifier: the compound's value under (index,
    // qualifier), 0; 1 when there is none; the reader's failure for a malformed compound. -1 for an
    // index outside the cache. value is cleared first.
    virtual int32_t GetValue(const Orb::ParamDescriptor& descriptor, Orb::Variant& value) const;
    // The cache has no options; accepted and ignored.
    virtual void SetCacheOption(int32_t option);
    // Hook for changes; the cache itself does nothing with them and answers E_NOTIMPL.
    virtual int32_t OnValueChanged(uint32_t index, const Orb::Variant& value);

    uint32_t GetCount() const { return mCount; }

protected:
    explicit LParamCache(uint32_t count);
    ~LParamCache() override;

private:
    // Merges (id, qualifier) = value into the entries of stored, into merged: 0 merged, 1 already there,
    // or the reader's failure.
    static int32_t Merge(const Orb::Variant& stored, int32_t id, const Orb::Variant& qualifier,
                         const Orb::Variant& value, Orb::ParamValues& merged);

    const uint32_t mCount;
    std::vector<Orb::Variant> mValues;
};

// A map from the identity of a reference-counted key object to a reference-counted value: the font
// table's map from fonts to font-file information. Two key objects are two keys however alike their
// contents; the key is the address of the key object, kept uintptr_t-wide.
#pragma once

#include "OrbFramework/Utilities/Storage/HashedList.h"
#include "OrbFramework/Utilities/Storage/LPair.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

// The text of a key object: its own ToString, or the empty text for a null key.
template <class Pointer> WString ToString(const Pointer& key)
{
    return key ? key->ToString() : WString();
}

struct RCPtrHalfMapHelper
{
    // The identity of an object: the address of its LRefCountedObject part.
    static uintptr_t AddressOf(const LRefCountedObject* object)
    {
        return reinterpret_cast<uintptr_t>(object);
    }

    // The key of a stored pair: the address of its first object.
    template <class PairType> static uintptr_t GetKey(const RCPtr<PairType>& pair)
    {
        return pair ? AddressOf(pair->first.Get()) : 0;
    }

    // Bits 4 to 11 of the address.
    static uint32_t GetHandleBits(const uintptr_t& key) { return GetBits<8, 4, uintptr_t>(key); }
};

// A hash list of pairs keyed by the address of their first object.
template <class PairType, uint32_t Bits>
class RCPtrHalfMap : public HashedList<RCPtr<PairType>, uintptr_t, &RCPtrHalfMapHelper::GetKey<PairType>,
                                       Bits, &RCPtrHalfMapHelper::GetHandleBits>
{
    using Base = HashedList<RCPtr<PairType>, uintptr_t, &RCPtrHalfMapHelper::GetKey<PairType>, Bits,
                            &RCPtrHalfMapHelper::GetHandleBits>;

public:
    using Base::Remove;

    // The stored pair of the key object, or a shared null pair reference.
    virtual const RCPtr<PairType>& FindPair(const ConstRCPtr<LRefCountedObject>& key) const
    {
        static const RCPtr<PairType> none;
        return Base::Find(RCPtrHalfMapHelper::AddressOf(key.Get()), none);
    }

    // true when the key object's pair was removed.
    virtual bool Remove(const ConstRCPtr<LRefCountedObject>& key)
    {
        return Base::Remove(RCPtrHalfMapHelper::AddressOf(key.Get()));
    }
};

template <class K, class V, uint32_t Bits = 8>
class RCPtrMap : public RCPtrHalfMap<LPair<ConstRCPtr<K>, RCPtr<V>, &ToString<ConstRCPtr<K>>>, Bits>
{
public:
    using MapPair = LPair<ConstRCPtr<K>, RCPtr<V>, &ToString<ConstRCPtr<K>>>;

    // The value mapped to the key object, or a shared null reference when it is not mapped.
    virtual const RCPtr<V>& Lookup(const ConstRCPtr<K>& key) const
    {
        static const RCPtr<V> none;
        // The key is held while the search runs.
        const ConstRCPtr<LRefCountedObject> object(key);
        const RCPtr<MapPair>& pair = this->FindPair(object);
        return pair ? pair->second : none;
    }

    // true when the key object was new; false when its entry was replaced.
    virtual bool Insert(const ConstRCPtr<K>& key, const RCPtr<V>& value)
    {
        return this->InsertOrReplace(MapPair::Create(key, value));
    }
};

} // namespace Orb

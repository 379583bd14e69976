// Intrusive smart pointers over LRefCountedObject. Each non-empty pointer holds exactly one reference.
// ConstRCPtr<T> gives constant access, RCPtr<T> (which is also a ConstRCPtr<T>) non-constant access.
//
// Taking a reference to an unshareable object (a string buffer locked for writing) detaches at once:
// the new holder gets the object's CreateCopy instead (copy-on-write, see Unshare).
#pragma once

#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/TypeName.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace Orb
{

template <class T> class ConstRCPtr
{
public:
    using ElementType = T;

    ConstRCPtr() noexcept = default;
    ConstRCPtr(std::nullptr_t) noexcept {}
    // Takes a reference: this is how a new object (count 0) is handed over.
    ConstRCPtr(const T* pointer) : mPointer(const_cast<T*>(pointer)) { AddReference(); }
    ConstRCPtr(const ConstRCPtr& other) : mPointer(other.mPointer) { AddReference(); }
    ConstRCPtr(ConstRCPtr&& other) noexcept : mPointer(std::exchange(other.mPointer, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ConstRCPtr(const ConstRCPtr<U>& other) : mPointer(other.mPointer)
    {
        AddReference();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> ConstRCPtr(ConstRCPtr<U>&& other)
    noexcept : mPointer(std::exchange(other.mPointer, nullptr)) {}
    ~ConstRCPtr() { ReleasePointer(mPointer); }

    // The new reference is taken before the old one is dropped; the same object changes no count.
    ConstRCPtr& operator=(const ConstRCPtr& other)
    {
        if (other.mPointer != mPointer)
        {
            ConstRCPtr taken(other);
            Swap(taken);
        }
        return *this;
    }
    ConstRCPtr& operator=(ConstRCPtr&& other) noexcept
    {
        if (this != &other)
        {
            T* old = std::exchange(mPointer, std::exchange(other.mPointer, nullptr));
            ReleasePointer(old);
        }
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> ConstRCPtr& operator=(const ConstRCPtr<U>& other)
    {
        return *this = ConstRCPtr(other);
    }
    ConstRCPtr& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }

    const T* Get() const noexcept { return mPointer; }
    const T* operator->() const noexcept { return mPointer; }
    const T& operator*() const noexcept { return *mPointer; }
    explicit operator bool() const noexcept { return mPointer != nullptr; }
    bool IsEmpty() const noexcept { return mPointer == nullptr; }

    void Reset() noexcept { ReleasePointer(std::exchange(mPointer, nullptr)); }
    void Swap(ConstRCPtr& other) noexcept { std::swap(mPointer, other.mPointer); }

    // The step every operation storing a new pointer runs: take a reference and detach an unshareable
    // object. When the detach throws, the reference is given back and the pointer left empty.
    void AddReference()
    {
        if (mPointer == nullptr)
            return;
        const LRefCountedObject* object = mPointer;
        object->AddRef();
        if (object->IsShareable())
            return;
        try
        {
            Unshare();
        }
        catch (...)
        {
            ReleasePointer(std::exchange(mPointer, nullptr));
            throw;
        }
    }

    // Copy-on-write detach: when somebody else holds the object too, this pointer takes a private copy
    // (the object's CreateCopy) and drops its reference to the shared one. Throws the logic error naming T
    // when the copy is empty or not a T; the pointer is then empty.
    void Unshare()
    {
        if (mPointer == nullptr || static_cast<const LRefCountedObject*>(mPointer)->GetReferenceCount() <= 1)
            return;
        {
            const ConstRCPtr<LRefCountedObject> copy =
                static_cast<const LRefCountedObject*>(mPointer)->CreateCopy();
            T* converted = copy.mPointer == nullptr ? nullptr : dynamic_cast<T*>(copy.mPointer);
            if (converted != mPointer)
            {
                T* old = mPointer;
                mPointer = converted;
                AddReference();
                ReleasePointer(old);
            }
        }
        if (mPointer == nullptr)
            ORB_THROW_LOGIC_ERROR(GetTypeName(typeid(T)));
    }

    friend bool operator==(const ConstRCPtr& a, const ConstRCPtr& b) noexcept
    {
        return a.mPointer == b.mPointer;
    }
    friend bool operator==(const ConstRCPtr& a, std::nullptr_t) noexcept { return a.mPointer == nullptr; }
    friend bool operator<(const ConstRCPtr& a, const ConstRCPtr& b) noexcept
    {
        return std::less<const T*>()(a.mPointer, b.mPointer);
    }

protected:
    static void ReleasePointer(T* pointer) noexcept
    {
        if (pointer != nullptr)
            static_cast<const LRefCountedObject*>(pointer)->Release();
    }

    T* mPointer = nullptr;

    template <class U> friend class ConstRCPtr;
    template <class U> friend class RCPtr;
    template <class To, class From> friend ConstRCPtr<To> DynamicCast(const ConstRCPtr<From>& source);
};

template <class T> class RCPtr : public ConstRCPtr<T>
{
    using Base = ConstRCPtr<T>;

public:
    RCPtr() noexcept = default;
    RCPtr(std::nullptr_t) noexcept {}
    RCPtr(T* pointer) : Base(pointer) {}
    RCPtr(const RCPtr& other) : Base(other) {}
    RCPtr(RCPtr&& other) noexcept : Base(std::move(other)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> RCPtr(const RCPtr<U>& other) : Base(other) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> RCPtr(RCPtr<U>&& other)
    noexcept : Base(std::move(other)) {}

    RCPtr& operator=(const RCPtr& other)
    {
        Base::operator=(other);
        return *this;
    }
    RCPtr& operator=(RCPtr&& other) noexcept
    {
        Base::operator=(std::move(other));
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> RCPtr& operator=(const RCPtr<U>& other)
    {
        Base::operator=(other);
        return *this;
    }
    RCPtr& operator=(std::nullptr_t) noexcept
    {
        Base::Reset();
        return *this;
    }

    T* Get() const noexcept { return this->mPointer; }
    T* operator->() const noexcept { return this->mPointer; }
    T& operator*() const noexcept { return *this->mPointer; }
};

// The source's object viewed as a T, with its own reference; empty when the source is empty or the
// object is not a T. Counts are unchanged on an empty result.
template <class T, class U> ConstRCPtr<T> DynamicCast(const ConstRCPtr<U>& source)
{
    if (source.mPointer == nullptr)
        return ConstRCPtr<T>();
    return ConstRCPtr<T>(dynamic_cast<T*>(source.mPointer));
}

template <class T, class U> RCPtr<T> DynamicCast(const RCPtr<U>& source)
{
    return RCPtr<T>(dynamic_cast<T*>(source.Get()));
}

// Non-constant access to an object held for constant access; for the owner that knows it may write.
template <class T> RCPtr<T> ConstPointerCast(const ConstRCPtr<T>& source)
{
    return RCPtr<T>(const_cast<T*>(source.Get()));
}

} // namespace Orb

template <class T> struct std::hash<Orb::ConstRCPtr<T>>
{
    size_t operator()(const Orb::ConstRCPtr<T>& pointer) const noexcept
    {
        return std::hash<const T*>()(pointer.Get());
    }
};

template <class T> struct std::hash<Orb::RCPtr<T>>
{
    size_t operator()(const Orb::RCPtr<T>& pointer) const noexcept
    {
        return std::hash<const T*>()(pointer.Get());
    }
};

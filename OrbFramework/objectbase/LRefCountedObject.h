// The common base of reference-counted objects: an interlocked reference count, the count of internal
// references (back-links that must not keep the object alive), a release hook that lets an object drop
// those back-links when only they remain, and the shareable flag behind copy-on-write.
//
// Derive virtually (class X : public virtual LRefCountedObject) whenever a class may be combined with a
// second reference-counted base, so that the object has one set of counts. Objects live on the heap and
// are handed at once to an RCPtr/ConstRCPtr (RCPtr.h); the release of the last reference deletes them.
//
// ToString returns Orb::WString; include "OrbFramework/Utilities/Storage/String.h" where it is called or
// overridden (the string is itself built on this base, so this header only declares it).
#pragma once

#include <atomic>
#include <cstdint>

namespace Orb
{

template <class C, class O> class StringT;
template <class T> class ConstRCPtr;

// Something that can describe itself as a wide text.
class IStringable
{
public:
    virtual StringT<char16_t, char> ToString() const = 0;

protected:
    ~IStringable() = default;
};

class IUndoable : public IStringable
{
public:
    virtual void Undo() = 0;

protected:
    ~IUndoable() = default;
};

class LRefCountedObject : public IUndoable
{
public:
    LRefCountedObject() noexcept = default;
    // A copied object is a new object: fresh counts, shareable.
    LRefCountedObject(const LRefCountedObject&) noexcept {}
    LRefCountedObject& operator=(const LRefCountedObject&) noexcept { return *this; }

    // The most-derived class name, e.g. "class Orb::LRefCountedObject".
    StringT<char16_t, char> ToString() const override;
    // Throws the logic error: no object of the framework can undo.
    void Undo() override;
    // Takes one reference; returns the new count.
    virtual int32_t AddRef() const;
    // Drops one reference (running the release hook first when only internal references would remain)
    // and deletes the object at 0; returns the new count.
    virtual int32_t Release() const;
    // Drops the references the object holds on itself. Must not throw. The default drops nothing and
    // returns 0 when no internal reference exists and the count is 1, else E_FAIL.
    virtual int32_t ReleaseInternalReferences();
    // A private copy for copy-on-write. The default throws the logic error.
    virtual ConstRCPtr<LRefCountedObject> CreateCopy() const;
    virtual ~LRefCountedObject() = default;

    // Adds delta (+1 or -1) to the internal-reference count. A holder adds +1 after taking a counted
    // reference that must not keep the object alive, and -1 before releasing it.
    void AddInternalReferences(int32_t delta) const;
    // true: every further reference taken through a smart pointer gets a private copy; throws the runtime
    // error when more than one reference exists. false: shareable again.
    void SetUnshareable(bool unshareable);

    bool IsShareable() const { return mShareable.load(std::memory_order_relaxed); }
    int32_t GetReferenceCount() const { return mReferenceCount.load(); }
    int32_t GetInternalReferenceCount() const { return mInternalReferenceCount.load(); }

private:
    mutable std::atomic<int32_t> mReferenceCount{0};
    mutable std::atomic<int32_t> mInternalReferenceCount{0};
    mutable std::atomic<int32_t> mReleaseHookCounter{0};
    std::atomic<bool> mShareable{true};
};

} // namespace Orb

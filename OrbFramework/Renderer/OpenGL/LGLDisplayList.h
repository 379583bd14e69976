// A contiguous range of GL display lists (one for every list the GL renderer makes), kept in the
// renderer's caches so that an unchanged shape costs one call per frame. The range belongs to the
// context that was current when it was allocated and is deleted there, whatever is current then.
#pragma once

#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <memory>

namespace Platform
{
class GLContext;
}

namespace Orb
{

class LGLDisplayList : public virtual LRefCountedObject
{
public:
    static RCPtr<LGLDisplayList> Create(int32_t count);
    ~LGLDisplayList() override;

    // Allocates the range on first use and starts compiling list index: 0, or E_FAIL when GL has no
    // lists to give (nothing is compiled then).
    int32_t Begin(int32_t index);
    // Ends the compilation: 0, or E_FAIL without a list.
    int32_t End();
    // Calls lists start .. start + n - 1: 0; E_FAIL without lists or at the first one that is not a
    // list; E_INVALIDARG for a range past the count.
    int32_t Call(int32_t start, int32_t n) const;

    // Whether the range was allocated and is still known to GL.
    bool IsAllocated() const;
    int32_t GetFirstList() const { return mFirstList; }
    int32_t GetCount() const { return mCount; }

private:
    explicit LGLDisplayList(int32_t count) : mCount(count) {}

    int32_t mFirstList = -1;
    int32_t mCount;
    // The context of the range, not kept alive by it; unknown (mHasOwner false) for a context that is
    // not held by shared pointers.
    std::weak_ptr<Platform::GLContext> mOwner;
    bool mHasOwner = false;
};

} // namespace Orb

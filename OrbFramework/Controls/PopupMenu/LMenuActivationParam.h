// The parameter that travels with a chosen menu command: the menu the item was chosen in and the
// item's index there. Its objects come from a small pool of their own (MenuActivationParamPool).
#pragma once

#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"
#include "OrbFramework/Utilities/Storage/ReuseAllocator.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstddef>
#include <cstdint>

namespace Orb
{

class LMenuActivationParam : public virtual LRefCountedObject
{
public:
    static ConstRCPtr<LMenuActivationParam> Create(const RCPtr<LMenuDescriptor>& menu, int32_t itemIndex);

    const RCPtr<LMenuDescriptor>& GetMenu() const { return mMenu; }
    int32_t GetItemIndex() const { return mItemIndex; }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;

protected:
    LMenuActivationParam(const RCPtr<LMenuDescriptor>& menu, int32_t itemIndex)
        : mMenu(menu), mItemIndex(itemIndex)
    {
    }
    ~LMenuActivationParam() override = default;

private:
    RCPtr<LMenuDescriptor> mMenu;
    int32_t mItemIndex;
};

// The pool of activation parameters: built on first use and never destroyed, after the UI core's
// parameter pools in the global order; no lock, the UI thread alone chooses menu items.
ReuseAllocator<LMenuActivationParam, 4>& GetMenuActivationParamPool();

} // namespace Orb

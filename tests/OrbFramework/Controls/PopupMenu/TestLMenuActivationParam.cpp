// The activation parameter carries its menu and item and returns its block to its own pool.
#include "OrbFramework/Controls/PopupMenu/LMenuActivationParam.h"

#include <gtest/gtest.h>

namespace
{

using namespace Orb;

TEST(MenuActivationParam, CarriesTheMenuAndItemAndReusesItsPoolsBlocks)
{
    RCPtr<LMenuDescriptor> menu;
    LMenuDescriptor::Create(menu);
    // The pool is held by reference so its block and free counts can be read after the first
    // parameter is gone.
    auto& pool = GetMenuActivationParamPool();
    const void* first = nullptr;
    {
        const ConstRCPtr<LMenuActivationParam> param = LMenuActivationParam::Create(menu, 3);
        EXPECT_EQ(param->GetMenu().Get(), menu.Get());
        EXPECT_EQ(param->GetItemIndex(), 3);
        // Only the address is kept, because the parameter is released at the end of this scope and
        // its block goes back to the pool.
        first = param.Get();
    }
    // The count is read after the release; the second Create must take the freed block, so no new
    // block is added and the count stays equal.
    const uint32_t blocks = pool.GetBlockCount();
    EXPECT_GE(pool.GetFreeCount(), 1u);
    const ConstRCPtr<LMenuActivationParam> again = LMenuActivationParam::Create(menu, 0);
    // The new parameter is expected at exactly the address of the one just released.
    EXPECT_EQ(static_cast<const void*>(again.Get()), first);
    EXPECT_EQ(pool.GetBlockCount(), blocks);
}

} // namespace

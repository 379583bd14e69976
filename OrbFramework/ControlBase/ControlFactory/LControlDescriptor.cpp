/*
 * Implements the descriptor tree of a skin: each descriptor holds its class name, name, an
 * uncounted parent pointer, counted child descriptors, and counted skin, layout and
 * create-parameter objects. The factory later fills in the create function. Copy duplicates only
 * the descriptor itself and shares every object it points to. SortChildrenByLayoutOrder reorders
 * the children in place by each child's layout order.
 */
#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LSkinDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Utilities/Storage/ArrayUtils.h"

namespace Orb
{

LControlDescriptor::LControlDescriptor(const WString& className, const WString& name,
                                       LControlDescriptor* parent)
    : mClassName(className), mName(name), mParent(parent)
{
}

LControlDescriptor::~LControlDescriptor() = default;

RCPtr<LControlDescriptor> LControlDescriptor::Copy() const
{
    RCPtr<LControlDescriptor> copy(new LControlDescriptor(mClassName, mName, mParent));
    // The cast selects the IArray overload of AppendAll. The new array holds the same child
    // objects, so each child's GetParent still returns the source's parent pointer, not the copy.
    copy->mChildren.AppendAll(static_cast<const IArray<RCPtr<LControlDescriptor>>&>(mChildren));
    copy->mSkin = mSkin;
    copy->mLayout = mLayout;
    copy->mCreateParams = mCreateParams;
    copy->mCreateFunction = mCreateFunction;
    return copy;
}

void LControlDescriptor::SortChildrenByLayoutOrder()
{
    // A null child, or a child without a layout, sorts as order 0. For example, orders 3, none and
    // -1 end up as -1, none, 3.
    const auto order = [](const RCPtr<LControlDescriptor>& descriptor)
    { return descriptor && descriptor->mLayout ? descriptor->mLayout->GetLayoutOrder() : 0; };
    ArrayUtils::Sort(static_cast<IArray<RCPtr<LControlDescriptor>>&>(mChildren), 0, mChildren.GetCount(),
                     [&order](const RCPtr<LControlDescriptor>& a, const RCPtr<LControlDescriptor>& b)
                     { return order(a) < order(b); });
}

void LControlDescriptor::SetSkin(const RCPtr<LSkinDescriptor>& skin)
{
    mSkin = skin;
}

void LControlDescriptor::SetLayout(const RCPtr<LLayoutDescriptor>& layout)
{
    mLayout = layout;
}

void LControlDescriptor::SetCreateParams(const RCPtr<LStringTable>& parameters)
{
    mCreateParams = parameters;
}

} // namespace Orb

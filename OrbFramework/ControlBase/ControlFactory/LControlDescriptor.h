// One skinned control as the skin document describes it (a SubControl element), or one top-level skin
// (class name "Application"), whose children are the skin's top-level SubControls. Controls are made
// from these by the control factory's class creators.
#pragma once

#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LControl;
class LControlDescriptor;
class LLayoutDescriptor;
class LSkinDescriptor;
class LStringTable;

// A class creator: makes a control of its class for the descriptor, a child of parent (null for a
// top-level control), into out, and returns out.
using ControlCreateFunction = RCPtr<LControl>& (*)(RCPtr<LControl>& out, const RCPtr<LControl>& parent,
                                                   const RCPtr<LControlDescriptor>& descriptor);

class LControlDescriptor : public virtual LRefCountedObject
{
public:
    // parent is not counted: a parent owns its children.
    LControlDescriptor(const WString& className, const WString& name, LControlDescriptor* parent);
    ~LControlDescriptor() override;

    // A new descriptor with this one's class name, name, parent, children (the same child descriptors
    // in a new array), skin, layout, create parameters and create function.
    RCPtr<LControlDescriptor> Copy() const;

    const WString& GetClassName() const { return mClassName; }
    const WString& GetName() const { return mName; }
    void SetName(const WString& name) { mName = name; }
    LControlDescriptor* GetParent() const { return mParent; }

    const RCPtrArray<LControlDescriptor>& GetChildren() const { return mChildren; }
    uint32_t GetChildCount() const { return mChildren.GetCount(); }
    const RCPtr<LControlDescriptor>& GetChild(uint32_t index) const { return mChildren.GetAt(index); }
    int32_t AddChild(const RCPtr<LControlDescriptor>& child) { return mChildren.Append(child); }
    // Orders the children by their layout's LayoutOrder, ascending; equal orders keep document order.
    void SortChildrenByLayoutOrder();

    const RCPtr<LSkinDescriptor>& GetSkin() const { return mSkin; }
    void SetSkin(const RCPtr<LSkinDescriptor>& skin);
    // Null for a top-level skin descriptor.
    const RCPtr<LLayoutDescriptor>& GetLayout() const { return mLayout; }
    void SetLayout(const RCPtr<LLayoutDescriptor>& layout);
    // Parameter ID to value text; null when the SubControl has no CreateParamList.
    const RCPtr<LStringTable>& GetCreateParams() const { return mCreateParams; }
    void SetCreateParams(const RCPtr<LStringTable>& parameters);
    // Null until the factory first creates a control of this descriptor.
    ControlCreateFunction GetCreateFunction() const { return mCreateFunction; }
    void SetCreateFunction(ControlCreateFunction create) { mCreateFunction = create; }

private:
    WString mClassName;
    WString mName;
    LControlDescriptor* mParent;
    RCPtrArray<LControlDescriptor> mChildren;
    RCPtr<LSkinDescriptor> mSkin;
    RCPtr<LLayoutDescriptor> mLayout;
    RCPtr<LStringTable> mCreateParams;
    ControlCreateFunction mCreateFunction = nullptr;
};

} // namespace Orb

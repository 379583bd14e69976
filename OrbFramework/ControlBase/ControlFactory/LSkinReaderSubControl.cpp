// The SubControl element: one control descriptor with its layout and pending font.
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LSkinReader.h"

namespace Orb
{

namespace
{

using Factory = LControlFactory;

// Far deeper than any user interface nests its controls.
constexpr size_t kMaxSubControlDepth = 256;

// "Parent" and "Screen" both mean the parent, and "Client" and "Active Window" the client. Any
// other text, including a misspelled keyword, counts as the name of a sibling.
int32_t PositionReferenceFrom(const WString& text)
{
    if (text == u"Parent" || text == u"Screen")
        return PositionToParent;
    if (text == u"Client" || text == u"Active Window")
        return PositionToClient;
    return PositionToSibling;
}

// The same keywords as for position, plus "Self", under which ReadAxis's absolute size alone
// decides the extent. Any other text names a sibling.
int32_t SizeReferenceFrom(const WString& text)
{
    if (text == u"Parent" || text == u"Screen")
        return SizeToParent;
    if (text == u"Client" || text == u"Active Window")
        return SizeToClient;
    if (text == u"Self")
        return SizeToSelf;
    return SizeToSibling;
}

// Limit entries are indexed 0 for the minimum and 1 for the maximum, the order ReadAxis walks them
// in.
struct AxisNames
{
    const char16_t* placementAnchor;
    const char16_t* isDocked;
    const char16_t* positionToControl;
    const char16_t* positionRel;
    const char16_t* positionAbs;
    const char16_t* sizeToControl;
    const char16_t* sizeRel;
    const char16_t* sizeAbs;
    const char16_t* limitToControl[2];
    const char16_t* limitRel[2];
    const char16_t* limitAbs[2];
};

// Index 0 is X and 1 is Y, the same axis index OnSubControl passes to the layout's Position, Size,
// MinSize and MaxSize.
constexpr AxisNames kAxes[2] = {
    {u"XPlacementAnchor",
     u"XIsDocked",
     u"XPositionToControl",
     u"XPositionRel",
     u"XPositionAbs",
     u"XSizeToControl",
     u"XSizeRel",
     u"XSizeAbs",
     {u"XMinSizeToControl", u"XMaxSizeToControl"},
     {u"XMinSizeRel", u"XMaxSizeRel"},
     {u"XMinSizeAbs", u"XMaxSizeAbs"}},
    {u"YPlacementAnchor",
     u"YIsDocked",
     u"YPositionToControl",
     u"YPositionRel",
     u"YPositionAbs",
     u"YSizeToControl",
     u"YSizeRel",
     u"YSizeAbs",
     {u"YMinSizeToControl", u"YMaxSizeToControl"},
     {u"YMinSizeRel", u"YMaxSizeRel"},
     {u"YMinSizeAbs", u"YMaxSizeAbs"}},
};

// A reference attribute: its kind, and the sibling's name when it names one.
template <class Spec>
void ReadReference(const XmlAttributes& attributes, const char16_t* name, int32_t (*kindOf)(const WString&),
                   int32_t siblingKind, Spec& spec)
{
    WString reference;
    if (!Factory::GetStringAttribute(attributes, name, reference))
        return;
    // The kind is set for every value, but referenceName is written only for a sibling reference;
    // a keyword leaves the name as it was.
    spec.referenceKind = kindOf(reference);
    if (spec.referenceKind == siblingKind)
        spec.referenceName = reference;
}

// Whole pixels ("16.9" is 16), kept as a double.
void ReadPixels(const XmlAttributes& attributes, const char16_t* name, double& value)
{
    // When the attribute is absent or GetDecimalAttribute fails, value is left as it was.
    int32_t pixels = 0;
    if (Factory::GetDecimalAttribute(attributes, name, pixels))
        value = pixels;
}

void ReadAxis(const XmlAttributes& attributes, const AxisNames& names, LLayoutDescriptor& layout,
              int32_t axis)
{
    PositionSpec& position = layout.Position(axis);
    Factory::GetFloatAttribute(attributes, names.placementAnchor, position.anchor);
    Factory::GetBoolAttribute(attributes, names.isDocked, position.docked);
    ReadReference(attributes, names.positionToControl, PositionReferenceFrom, PositionToSibling, position);
    Factory::GetFloatAttribute(attributes, names.positionRel, position.rel);
    ReadPixels(attributes, names.positionAbs, position.abs);

    SizeSpec& size = layout.Size(axis);
    ReadReference(attributes, names.sizeToControl, SizeReferenceFrom, SizeToSibling, size);
    Factory::GetFloatAttribute(attributes, names.sizeRel, size.rel);
    ReadPixels(attributes, names.sizeAbs, size.abs);

    // Pass 0 fills MinSize and pass 1 MaxSize, each from the names at the same index.
    for (int limitIndex = 0; limitIndex < 2; ++limitIndex)
    {
        SizeLimitSpec& limit = limitIndex == 0 ? layout.MinSize(axis) : layout.MaxSize(axis);
        WString reference;
        if (Factory::GetStringAttribute(attributes, names.limitToControl[limitIndex], reference))
        {
            // "Self" clears both the flag and the name, so the limit rests on its relative and
            // absolute values alone. Any other text, "Parent" included, is kept as the reference
            // name.
            limit.hasReference = reference != u"Self";
            limit.referenceName = limit.hasReference ? reference : WString();
        }
        Factory::GetFloatAttribute(attributes, names.limitRel[limitIndex], limit.rel);
        ReadPixels(attributes, names.limitAbs[limitIndex], limit.abs);
    }
}

} // namespace

// Reads one SubControl element into a new descriptor under mCurrentControl, which then becomes
// current so that nested elements attach to it. Class and Name are required, and a missing one
// throws. mSubControlAccepted gains one entry per element: true only when a descriptor was made,
// so its size is the nesting depth checked against kMaxSubControlDepth. The font attributes are
// not applied here but left in mPendingFont.
void LSkinReader::OnSubControl(const XmlAttributes& attributes)
{
    WString className;
    WString name;
    if (!Factory::GetStringAttribute(attributes, u"Class", className) ||
        !Factory::GetStringAttribute(attributes, u"Name", name))
        ORB_THROW_RUNTIME_ERROR("Bad Subcontrol Element");
    // Descriptors own their children, so a deeper tree would be torn down by an equally deep recursion.
    if (mSubControlAccepted.size() >= kMaxSubControlDepth)
        ORB_THROW_RUNTIME_ERROR("SubControls nested too deeply");
    // With no current control the element is only noted. It is still pushed, as false, so the
    // depth count includes it.
    if (!mCurrentControl)
    {
        mSubControlAccepted.push_back(false);
        return Note("SubControl outside any Skin", name);
    }
    // The parent is passed as a raw pointer; the parent comes to hold the child only through
    // AddChild at the end.
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(className, name, mCurrentControl.Get()));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor);
    descriptor->SetLayout(layout);

    bool flag = true;
    if (Factory::GetBoolAttribute(attributes, u"ClipToParent", flag))
        layout->SetClipToParent(flag);
    int32_t number = 0;
    if (Factory::GetDecimalAttribute(attributes, u"Z_Order", number))
        layout->SetZOrder(number);
    // A top-level SubControl's tab stop and visibility are the creator's to decide.
    const bool topLevel = mCurrentControl->GetClassName() == u"Application";
    if (!topLevel && Factory::GetDecimalAttribute(attributes, u"TabStop", number))
        layout->SetTabStop(number);
    if (Factory::GetIntAttribute(attributes, u"LayoutOrder", number))
        layout->SetLayoutOrder(number);
    if (!topLevel && Factory::GetBoolAttribute(attributes, u"IsVisible", flag))
        layout->SetVisible(flag);
    for (int32_t axis = 0; axis < 2; ++axis)
        ReadAxis(attributes, kAxes[axis], *layout, axis);

    WString text;
    if (Factory::GetStringAttribute(attributes, u"TextDecoration", text))
        layout->SetTextDecoration(text);
    // For X, "Expand" and "Wrap" are recognised and anything else clips. Y has no wrap, so "Wrap"
    // there clips.
    if (Factory::GetStringAttribute(attributes, u"TextOverflowXType", text))
        layout->SetTextOverflowX(text == u"Expand" ? TextOverflowExpand
                                 : text == u"Wrap" ? TextOverflowWrap
                                                   : TextOverflowClip);
    if (Factory::GetStringAttribute(attributes, u"TextOverflowYType", text))
        layout->SetTextOverflowY(text == u"Expand" ? TextOverflowExpand : TextOverflowClip);

    // The font goes to the Skin element inside this SubControl.
    mPendingFont.inherits = false;
    // Every font field is reset first, so a SubControl without font attributes does not carry over
    // the previous element's font; style is -1 unless FontStyle is given.
    mPendingFont.relative = false;
    mPendingFont.name.Empty();
    mPendingFont.size = 0.0f;
    mPendingFont.style = -1;
    Factory::GetBoolAttribute(attributes, u"FontInheritsFromParent", mPendingFont.inherits);
    Factory::GetBoolAttribute(attributes, u"FontSizeIsRelative", mPendingFont.relative);
    Factory::GetStringAttribute(attributes, u"FontName", mPendingFont.name);
    // A relative flag without a FontSize is dropped. For example, FontSizeIsRelative="true" with
    // no FontSize leaves relative false and size 0.
    if (!Factory::GetFloatAttribute(attributes, u"FontSize", mPendingFont.size))
        mPendingFont.relative = false;
    Factory::GetIntAttribute(attributes, u"FontStyle", mPendingFont.style);

    // All the throwing checks come before this point, so a thrown error never leaves a half-added
    // child or an extra depth entry.
    mCurrentControl->AddChild(descriptor);
    mCurrentControl = descriptor;
    mSubControlAccepted.push_back(true);
}

} // namespace Orb

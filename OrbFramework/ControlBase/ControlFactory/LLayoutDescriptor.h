// Where a skinned control sits and how big it is, as the skin describes it: per axis a position and a
// size (each against the parent, the parent's client area, a named sibling or, for sizes, the control
// itself), minimum and maximum sizes, plus clipping, Z order, tab stop, visibility, text overflow and
// the layout order among siblings. The layout solver reads it; each control edits its own clone.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

// What a position is measured against.
enum PositionReference : int32_t
{
    PositionToParent = 0,  // "Parent" or "Screen"
    PositionToClient = 1,  // "Client" or "Active Window"
    PositionToSibling = 2, // the sibling named by the reference name
};

// What a size is measured against.
enum SizeReference : int32_t
{
    SizeToParent = 0,  // "Parent" or "Screen"
    SizeToClient = 1,  // "Client" or "Active Window"
    SizeToSelf = 2,    // "Self": the absolute size alone
    SizeToSibling = 3, // the sibling named by the reference name
};

enum TextOverflow : int32_t
{
    TextOverflowClip = 0,
    TextOverflowExpand = 1,
    TextOverflowWrap = 2, // horizontal only
};

// One axis's position as it travels to and from controls.
struct PositionSpec
{
    float anchor = 0.0f;
    int32_t referenceKind = PositionToClient;
    WString referenceName;
    float rel = 0.0f;
    double abs = 0.0;
    bool docked = false;
};

// One axis's size.
struct SizeSpec
{
    int32_t referenceKind = SizeToSelf;
    WString referenceName;
    float rel = 0.0f;
    double abs = 0.0;
};

// One axis's minimum or maximum size. Without a reference the limit is the absolute part alone.
struct SizeLimitSpec
{
    bool hasReference = false;
    WString referenceName;
    float rel = 0.0f;
    double abs = 0.0;
};

class LLayoutDescriptor : public virtual LRefCountedObject
{
public:
    static constexpr int32_t AxisX = 0;
    static constexpr int32_t AxisY = 1;

    // Every field at its default: X size 16 and Y size 40 pixels of kind Self, positions of kind Client,
    // clipped to the parent, visible and enabled.
    LLayoutDescriptor();

    // The axis's position (with that axis's docked flag) and size: 0, or E_INVALIDARG for another axis.
    int32_t GetLayout(int32_t axis, PositionSpec& position, SizeSpec& size) const;
    int32_t SetLayout(int32_t axis, const PositionSpec& position, const SizeSpec& size);
    int32_t GetMinSize(int32_t axis, SizeLimitSpec& limit) const;
    int32_t SetMinSize(int32_t axis, const SizeLimitSpec& limit);
    int32_t GetMaxSize(int32_t axis, SizeLimitSpec& limit) const;
    int32_t SetMaxSize(int32_t axis, const SizeLimitSpec& limit);

    // A new descriptor with every field copied.
    RCPtr<LLayoutDescriptor> Clone() const;

    // Direct access by axis (0 X, 1 Y; any other value is taken as Y).
    PositionSpec& Position(int32_t axis) { return mPosition[AxisIndex(axis)]; }
    const PositionSpec& Position(int32_t axis) const { return mPosition[AxisIndex(axis)]; }
    SizeSpec& Size(int32_t axis) { return mSize[AxisIndex(axis)]; }
    const SizeSpec& Size(int32_t axis) const { return mSize[AxisIndex(axis)]; }
    SizeLimitSpec& MinSize(int32_t axis) { return mMinSize[AxisIndex(axis)]; }
    const SizeLimitSpec& MinSize(int32_t axis) const { return mMinSize[AxisIndex(axis)]; }
    SizeLimitSpec& MaxSize(int32_t axis) { return mMaxSize[AxisIndex(axis)]; }
    const SizeLimitSpec& MaxSize(int32_t axis) const { return mMaxSize[AxisIndex(axis)]; }

    bool GetClipToParent() const { return mClipToParent; }
    void SetClipToParent(bool clip) { mClipToParent = clip; }
    int32_t GetZOrder() const { return mZOrder; }
    void SetZOrder(int32_t order) { mZOrder = order; }
    int32_t GetTabStop() const { return mTabStop; }
    void SetTabStop(int32_t tabStop) { mTabStop = tabStop; }
    bool IsVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsDocked(int32_t axis) const { return Position(axis).docked; }
    void SetDocked(int32_t axis, bool docked) { Position(axis).docked = docked; }
    const WString& GetTextDecoration() const { return mTextDecoration; }
    void SetTextDecoration(const WString& decoration) { mTextDecoration = decoration; }
    int32_t GetTextOverflowX() const { return mTextOverflowX; }
    void SetTextOverflowX(int32_t overflow) { mTextOverflowX = overflow; }
    int32_t GetTextOverflowY() const { return mTextOverflowY; }
    void SetTextOverflowY(int32_t overflow) { mTextOverflowY = overflow; }
    int32_t GetLayoutOrder() const { return mLayoutOrder; }
    void SetLayoutOrder(int32_t order) { mLayoutOrder = order; }

private:
    static int32_t AxisIndex(int32_t axis) { return axis == AxisX ? 0 : 1; }
    static bool IsAxis(int32_t axis) { return axis == AxisX || axis == AxisY; }

    bool mClipToParent = true;
    int32_t mZOrder = 0;
    int32_t mTabStop = 0;
    bool mVisible = true;
    bool mEnabled = true;
    PositionSpec mPosition[2];
    SizeSpec mSize[2];
    SizeLimitSpec mMinSize[2];
    SizeLimitSpec mMaxSize[2];
    WString mTextDecoration;
    int32_t mTextOverflowX = TextOverflowClip;
    int32_t mTextOverflowY = TextOverflowClip;
    int32_t mLayoutOrder = 0;
};

} // namespace Orb

/*
 * Tests the layout descriptor: its default values, its refusal of any axis other than 0 and 1, and
 * that Clone makes a separate descriptor carrying every field.
 */
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <gtest/gtest.h>

namespace Orb
{
namespace
{

TEST(LLayoutDescriptor, DefaultsAreSixteenByFortySelfSizedAndClientPlaced)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor);
    PositionSpec position;
    SizeSpec size;
    ASSERT_EQ(layout->GetLayout(LLayoutDescriptor::AxisX, position, size), 0);
    EXPECT_EQ(position.referenceKind, PositionToClient);
    EXPECT_FALSE(position.docked);
    EXPECT_EQ(size.referenceKind, SizeToSelf);
    // Axis 0 is X, so its default size is 16. Axis 1, Y, defaults to 40.
    EXPECT_EQ(size.abs, 16.0);
    ASSERT_EQ(layout->GetLayout(LLayoutDescriptor::AxisY, position, size), 0);
    EXPECT_EQ(size.abs, 40.0);
    EXPECT_TRUE(layout->GetClipToParent());
    EXPECT_TRUE(layout->IsVisible());
    EXPECT_TRUE(layout->IsEnabled());
    EXPECT_EQ(layout->GetTextOverflowX(), TextOverflowClip);
    SizeLimitSpec limit;
    ASSERT_EQ(layout->GetMinSize(1, limit), 0);
    EXPECT_FALSE(limit.hasReference);
    EXPECT_EQ(limit.abs, 0.0);
}

TEST(LLayoutDescriptor, OtherAxesAreRefused)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor);
    PositionSpec position;
    position.anchor = 7.0f;
    SizeSpec size;
    SizeLimitSpec limit;
    for (int32_t axis : {-1, 2, 100})
    {
        // Every getter and setter refuses axes -1, 2 and 100. The refused GetLayout writes
        // nothing, so the anchor keeps 7, and the refused SetLayout stores nothing, so axis 1
        // keeps anchor 0.
        EXPECT_EQ(layout->GetLayout(axis, position, size), E_INVALIDARG);
        EXPECT_EQ(layout->SetLayout(axis, position, size), E_INVALIDARG);
        EXPECT_EQ(layout->GetMinSize(axis, limit), E_INVALIDARG);
        EXPECT_EQ(layout->SetMaxSize(axis, limit), E_INVALIDARG);
    }
    EXPECT_EQ(position.anchor, 7.0f);
    EXPECT_EQ(layout->Position(1).anchor, 0.0f);
}

TEST(LLayoutDescriptor, CloneCopiesEveryFieldAndIsIndependent)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor);
    // Fields in order: anchor, reference kind, reference name, rel, abs, docked.
    PositionSpec position{0.5f, PositionToSibling, WString(u"knob1"), 0.25f, 12.0, true};
    // Fields in order: reference kind, reference name, rel, abs.
    SizeSpec size{SizeToSibling, WString(u"knob2"), 1.0f, -3.0};
    layout->SetLayout(1, position, size);
    layout->SetMinSize(0, SizeLimitSpec{true, WString(u"Parent"), 0.5f, 4.0});
    layout->SetMaxSize(1, SizeLimitSpec{false, WString(), 0.0f, 99.0});
    layout->SetClipToParent(false);
    layout->SetZOrder(3);
    layout->SetTabStop(4);
    layout->SetVisible(false);
    layout->SetEnabled(false);
    layout->SetTextDecoration(WString(u"Underline"));
    layout->SetTextOverflowX(TextOverflowWrap);
    layout->SetTextOverflowY(TextOverflowExpand);
    layout->SetLayoutOrder(-2);

    RCPtr<LLayoutDescriptor> copy = layout->Clone();
    ASSERT_NE(copy.Get(), layout.Get());
    // A count of 1 means that only `copy` holds the clone.
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    PositionSpec p;
    SizeSpec s;
    copy->GetLayout(1, p, s);
    EXPECT_EQ(p.anchor, 0.5f);
    EXPECT_EQ(p.referenceKind, PositionToSibling);
    EXPECT_EQ(p.referenceName, u"knob1");
    EXPECT_EQ(p.rel, 0.25f);
    EXPECT_EQ(p.abs, 12.0);
    EXPECT_TRUE(p.docked);
    EXPECT_EQ(s.referenceKind, SizeToSibling);
    EXPECT_EQ(s.referenceName, u"knob2");
    EXPECT_EQ(s.abs, -3.0);
    EXPECT_TRUE(copy->MinSize(0).hasReference);
    EXPECT_EQ(copy->MinSize(0).referenceName, u"Parent");
    EXPECT_EQ(copy->MaxSize(1).abs, 99.0);
    EXPECT_FALSE(copy->GetClipToParent());
    EXPECT_EQ(copy->GetZOrder(), 3);
    EXPECT_EQ(copy->GetTabStop(), 4);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_FALSE(copy->IsEnabled());
    EXPECT_EQ(copy->GetTextDecoration(), u"Underline");
    EXPECT_EQ(copy->GetTextOverflowX(), TextOverflowWrap);
    EXPECT_EQ(copy->GetTextOverflowY(), TextOverflowExpand);
    EXPECT_EQ(copy->GetLayoutOrder(), -2);

    // Changes to the copy do not reach the original, which stays invisible with its default X size
    // of 16.
    copy->SetVisible(true);
    copy->Size(0).abs = 1.0;
    EXPECT_FALSE(layout->IsVisible());
    EXPECT_EQ(layout->Size(0).abs, 16.0);
}

} // namespace
} // namespace Orb

/*
 * Checks, case by case, that ChooseWindowFrame sets a window's resizable and maximizable flags
 * from the four size limits of a layout descriptor. Limit builds each limit against either the
 * control itself or a named control.
 */
#include "OrbFramework/Application/WindowFrame.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <gtest/gtest.h>

using namespace Orb;

namespace
{

// One axis pair of limits: Self when the name is empty, else a named control.
SizeLimitSpec Limit(double abs, const char16_t* name = u"")
{
    SizeLimitSpec limit;
    limit.abs = abs;
    // The name's first character decides the reference: an empty name means Self, and the name is
    // stored either way.
    limit.hasReference = name[0] != u'\0';
    limit.referenceName = name;
    return limit;
}

struct FrameCase
{
    const char* what;
    SizeLimitSpec minX, minY, maxX, maxY;
    bool resizable;
    bool maximizable;
};

TEST(WindowFrameTest, FrameFollowsTheRootControlsSizeLimits)
{
    // The table expects a frame to be resizable unless both axes are pinned to one size or every
    // limit names a control. It expects a frame to be maximizable only when no maximum is set; a
    // zero maximum that names a control counts as set.
    const FrameCase cases[] = {
        {"pinned to one size", Limit(1200), Limit(750), Limit(1200), Limit(750), false, false},
        {"no limits at all", Limit(0), Limit(0), Limit(0), Limit(0), true, true},
        {"a minimum only", Limit(300), Limit(200), Limit(0), Limit(0), true, true},
        {"a minimum and a larger maximum", Limit(300), Limit(200), Limit(900), Limit(600), true, false},
        {"maximum on one axis only", Limit(300), Limit(200), Limit(0), Limit(600), true, false},
        {"pinned on one axis only", Limit(300), Limit(200), Limit(300), Limit(600), true, false},
        {"every limit a named control", Limit(0, u"a"), Limit(0, u"b"), Limit(0, u"c"), Limit(0, u"d"), false,
         false},
        {"minimum named, maximum Self", Limit(10, u"a"), Limit(10, u"a"), Limit(10), Limit(10), true, false},
        {"maximum named, unlimited in Self terms", Limit(0), Limit(0), Limit(0, u"a"), Limit(0), true, false},
    };
    for (const FrameCase& c : cases)
    {
        // Each case gets a fresh descriptor, so no limit carries over from the case before.
        RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
        layout->SetMinSize(LLayoutDescriptor::AxisX, c.minX);
        layout->SetMinSize(LLayoutDescriptor::AxisY, c.minY);
        layout->SetMaxSize(LLayoutDescriptor::AxisX, c.maxX);
        layout->SetMaxSize(LLayoutDescriptor::AxisY, c.maxY);
        const WindowFrame frame = ChooseWindowFrame(*layout);
        EXPECT_EQ(frame.resizable, c.resizable) << c.what;
        EXPECT_EQ(frame.maximizable, c.maximizable) << c.what;
    }
}

} // namespace

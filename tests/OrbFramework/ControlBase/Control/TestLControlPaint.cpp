// Painting, looks and invalidation: the paint walk in paint order with clips and origins, floating
// controls handed to the window, look weights, and invalidations clipped on their way up.
#include "OrbFramework/Renderer/RectRegion.h"
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "tests/OrbFramework/ControlBase/Control/Support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace OrbTest;

namespace
{

// The root and every control made through Child append to one log, and each test paints with a
// fresh recording renderer.
class ControlPaint : public ControlTreeTest
{
protected:
    void SetUp() override
    {
        ControlTreeTest::SetUp();
        mRoot->mPaintLog = &mLog;
        mRenderer = RCPtr<RecordingRenderer>(new RecordingRenderer());
    }

    RCPtr<TestControl> Child(LControl* parent, const char16_t* name, double x, double y, double w, double h)
    {
        RCPtr<TestControl> child = MakeControl(parent, name, x, y, w, h);
        child->mPaintLog = &mLog;
        return child;
    }

    // Paints the tree for the region; returns the floating controls handed out.
    std::vector<std::string> PaintTree(const RectRegion& region)
    {
        // Each paint is one 400 by 300 frame from the root; the final false matches a root that
        // does not float, and floating controls come back in the list instead of being drawn.
        const RCPtr<LRenderContextInfo> context = mRenderer->Begin(400, 300);
        RCPtrArray<LControl> floating;
        EXPECT_EQ(mRoot->Paint(*mRenderer, region, floating, false), 0);
        // Checks that the pushes and pops of render state balanced over the whole walk.
        EXPECT_EQ(context->GetSavedStates().size(), 0u) << "every pushed state is popped";
        mRenderer->End(context);
        std::vector<std::string> names;
        for (uint32_t i = 0; i < floating.GetCount(); ++i)
            names.push_back(NameOf(floating.GetAt(i).Get()));
        return names;
    }

    static RectRegion Whole()
    {
        RectRegion region;
        region.AddRect(0, 0, 400, 300);
        return region;
    }

    RCPtr<RecordingRenderer> mRenderer;
    std::vector<std::string> mLog;
};

TEST_F(ControlPaint, TheWalkFollowsPaintOrderAndHandsFloatingControlsToTheWindow)
{
    const RCPtr<TestControl> high = Child(mRoot.Get(), u"high", 10, 10, 50, 50);
    high->GetLayout()->SetZOrder(2);
    const RCPtr<TestControl> low = Child(mRoot.Get(), u"low", 20, 20, 50, 50);
    low->GetLayout()->SetZOrder(1);
    const RCPtr<TestControl> bar = Child(mRoot.Get(), u"bar", 0, 0, 10, 300);
    bar->SetLayoutBothAxes(ClientPosition(0, 1, 1, true), SelfSize(10), ClientPosition(0, 0, 0, true),
                           SelfSize(300));
    const RCPtr<TestControl> popup = Child(mRoot.Get(), u"popup", 100, 100, 30, 30);
    popup->SetClipToParent(false);
    const RCPtr<TestControl> inner = Child(high.Get(), u"inner", 5, 5, 10, 10);
    mRoot->GetChildren().Touch();

    EXPECT_EQ(PaintTree(Whole()), (std::vector<std::string>{"popup"}));
    // Log entries are name@x,y with the window origin, then name+ after the children: low with z 1
    // paints before high with z 2, inner is high's 10,10 plus 5,5, bar's layout puts its 10-wide
    // body at 390 in the 400-wide frame, and popup, being floating, is left out and returned.
    EXPECT_EQ(mLog, (std::vector<std::string>{"root@0,0", "low@20,20", "low+", "high@10,10", "inner@15,15",
                                              "inner+", "high+", "bar@390,0", "bar+", "root+"}));

    RCPtrArray<LControl> floating;
    // The last argument must match whether the control floats: the floating popup with false and
    // the clipped high with true both fail with E_INVALIDARG.
    EXPECT_EQ(popup->Paint(*mRenderer, Whole(), floating, false), E_INVALIDARG)
        << "floats only in its own pass";
    EXPECT_EQ(high->Paint(*mRenderer, Whole(), floating, true), E_INVALIDARG);
}

TEST_F(ControlPaint, ChildrenMoveWithTheScrollOffsetExceptDockedOnes)
{
    Child(mRoot.Get(), u"content", 30, 30, 20, 20);
    const RCPtr<TestControl> pinned = Child(mRoot.Get(), u"pinned", 0, 0, 20, 20);
    pinned->SetLayoutBothAxes(ClientPosition(0, 0, 0, true), SelfSize(20), ClientPosition(0, 0, 0, true),
                              SelfSize(20));
    // Scrolling the root by 10,25 moves content from 30,30 to 20,5, while pinned, docked on both
    // axes, stays at 0,0.
    mRoot->SetScrollOffset(PointD(10, 25));
    PaintTree(Whole());
    EXPECT_EQ(mLog, (std::vector<std::string>{"root@0,0", "content@20,5", "content+", "pinned@0,0", "pinned+",
                                              "root+"}));
}

TEST_F(ControlPaint, OnlyWhatTheRegionTouchesIsPaintedAndHooksRunPerRegionRectangle)
{
    Child(mRoot.Get(), u"left", 0, 0, 50, 50);
    Child(mRoot.Get(), u"right", 300, 0, 50, 50);
    RectRegion region;
    // Both rectangles, 0,0 10 by 10 and 20,20 30 by 30, touch left at 0..50, and neither touches
    // right at 300.
    region.AddRect(0, 0, 10, 10);
    region.AddRect(20, 20, 30, 30);
    PaintTree(region);
    // Each hook runs once per region rectangle, so root and left log twice, each pair in turn, and
    // right never appears.
    EXPECT_EQ(mLog, (std::vector<std::string>{"root@0,0", "root@0,0", "left@0,0", "left@0,0", "left+",
                                              "left+", "root+", "root+"}));
}

// A class that draws nothing of its own: both drawing hooks are the base's.
class PlainControl : public LControl
{
public:
    using LControl::LControl;

protected:
    ~PlainControl() override = default;
};

// A class that overrides only the hook over its children.
class OverOnlyControl : public PlainControl
{
public:
    using PlainControl::PlainControl;
    // Returns S_OK without drawing, so only the other drawing hook stays the base's.
    int32_t PaintOverChildren(LRenderer&) override { return S_OK; }

protected:
    ~OverOnlyControl() override = default;
};

// Builds a 50 by 50 control of class T at 0,0 on both axes, gives it a look and lays it out, so
// each case differs only in its class.
template <class T> RCPtr<LControl> Place(LControl* parent, const char16_t* name)
{
    RCPtr<LControl> control(new T(parent, name));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->SetLayout(0, ClientPosition(0), SelfSize(50));
    layout->SetLayout(1, ClientPosition(0), SelfSize(50));
    control->SetLayoutDescriptor(layout);
    control->AddLook(nullptr);
    control->ShowLook(0);
    control->UpdateLayout();
    return control;
}

// The hooks a class leaves to the base are declared away by the control's class, once: each costs one
// clip per update rectangle until then, none after; a declaration that names another class than the
// control's own changes nothing.
TEST_F(ControlPaint, OnlyTheHooksOfItsClassAreClippedForOnceTheClassIsDeclared)
{
    // Counts every clip pushed and then records it as usual.
    struct ClipCounting : RecordingRenderer
    {
        void PushClip(const RectD& origin, const RectD& clip, const RCPtr<LStencil>& stencil,
                      bool nested) override
        {
            ++clips;
            RecordingRenderer::PushClip(origin, clip, stencil, nested);
        }
        int clips = 0;
    };
    ClipCounting* counting = new ClipCounting();
    // counting is used through its raw pointer while mRenderer keeps the renderer alive.
    mRenderer = RCPtr<RecordingRenderer>(counting);
    struct Case
    {
        const char* what;
        RCPtr<LControl> (*place)(LControl*, const char16_t*);
        void (*declare)(LControl&);
        int saved; // clips per paint of the whole window
    };
    // Whole is one rectangle, so saved counts hooks: PlainControl leaves both hooks to the base
    // and saves 2, OverOnlyControl leaves one and saves 1, TestControl overrides both and saves
    // none, and OverOnlyControl declared as PlainControl saves none.
    const Case cases[] = {
        {"plain, declared", &Place<PlainControl>,
         [](LControl& c) { c.DeclarePaintHooksOf<PlainControl>(); }, 2},
        {"over only, declared", &Place<OverOnlyControl>,
         [](LControl& c) { c.DeclarePaintHooksOf<OverOnlyControl>(); }, 1},
        {"test control, declared", &Place<TestControl>, [](LControl& c) { c.DeclarePaintHooksOf<TestControl>(); }, 0},
        {"over only, declared as its base", &Place<OverOnlyControl>,
         [](LControl& c) { c.DeclarePaintHooksOf<PlainControl>(); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RCPtr<LControl> control = c.place(mRoot.Get(), u"control");
        const auto clipsOfTwoPaints = [&]
        {
            counting->clips = 0;
            PaintTree(Whole());
            const int first = counting->clips;
            counting->clips = 0;
            PaintTree(Whole());
            // The second paint is counted too, to show that the first paint alone does not drop
            // any clip.
            EXPECT_EQ(counting->clips, first) << "a paint does not change what the next one clips";
            return first;
        };
        // Counted before the declaration and again after it; the difference is what the
        // declaration saved per paint.
        const int undeclared = clipsOfTwoPaints();
        c.declare(*control);
        EXPECT_EQ(undeclared - clipsOfTwoPaints(), c.saved);
        // Closed so the next case paints a tree without this control.
        control->Close();
    }
}

// An override that draws in some paints and leaves the paint to the base in others draws whenever it
// wants to, however often the base ran before; so does a control whose class was declared.
TEST_F(ControlPaint, AHookThatSometimesFallsBackToTheBaseKeepsDrawingInLaterPaints)
{
    for (const bool declared : {false, true})
    {
        SCOPED_TRACE(declared ? "declared" : "undeclared");
        const RCPtr<TestControl> control = MakeControl(mRoot.Get(), u"sometimes", 10, 10, 50, 50);
        if (declared)
            control->DeclarePaintHooksOf<TestControl>();
        // Each round paints once through the base and once drawing, so the second round checks
        // that earlier base paints did not stop the hook from drawing.
        for (int round = 0; round < 2; ++round)
        {
            control->mPaintLog = nullptr; // the hooks call the base
            mLog.clear();
            PaintTree(Whole());
            EXPECT_EQ(mLog, (std::vector<std::string>{"root@0,0", "root+"}));
            control->mPaintLog = &mLog; // the hooks draw
            mLog.clear();
            PaintTree(Whole());
            EXPECT_EQ(mLog, (std::vector<std::string>{"root@0,0", "sometimes@10,10", "sometimes+", "root+"}))
                << "round " << round;
        }
        control->Close();
    }
}

TEST_F(ControlPaint, AZeroWidthOrScrolledAwayControlPaintsNothingButStillHandsOnItsFloatingDescendants)
{
    const RCPtr<TestControl> empty = Child(mRoot.Get(), u"empty", 0, 0, 0, 40);
    Child(empty.Get(), u"insideEmpty", 0, 0, 5, 5)->SetClipToParent(false);
    const RCPtr<TestControl> away = Child(mRoot.Get(), u"away", 500, 0, 40, 40);
    const RCPtr<TestControl> menu = Child(away.Get(), u"menu", 0, 0, 5, 5);
    menu->SetClipToParent(false);
    // away sits at x 500, past the 400-wide frame, and logs nothing, yet its floating menu is
    // returned; the zero-width control logs nothing either.
    EXPECT_EQ(PaintTree(Whole()), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(mLog, (std::vector<std::string>{"root@0,0", "root+"}));
}

TEST_F(ControlPaint, LookWeightsShowLooksAndChangesRepaint)
{
    const RCPtr<TestControl> button = Child(mRoot.Get(), u"button", 10, 10, 40, 20);
    const RCPtr<LLook> first(new LLook());
    const RCPtr<LLook> second(new LLook());
    // Looks added by AddLook are numbered from 1, so 3 is past the two looks added here.
    EXPECT_EQ(button->AddLook(first), 1);
    EXPECT_EQ(button->AddLook(second), 2);
    EXPECT_EQ(button->ShowLook(3), E_INVALIDARG);
    // Drains what adding the looks invalidated, so the counts below reflect only the changes that
    // follow.
    mWindow->TakeInvalidated();

    EXPECT_EQ(button->SetLookWeight(1, 1.5f, true), 0);
    // Slot 0 and the two looks make three weights.
    EXPECT_EQ(button->GetLookWeights(), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "1.5 is not stored";
    EXPECT_EQ(mWindow->TakeInvalidated().size(), 1u) << "the zeroed weight repaints";
    EXPECT_EQ(button->GetLook(-1).Get(), first.Get()) << "no weight: the first look there is";
    EXPECT_EQ(button->GetShownLookIndex(), -1);

    EXPECT_EQ(button->SetLookImage(nullptr, 0, 1, false), 1) << "no image to clear";
    EXPECT_TRUE(mWindow->TakeInvalidated().empty());
    EXPECT_EQ(button->SetLookImage(nullptr, 0, 0, false), E_FAIL) << "look 0 is empty";

    // Showing look 2 makes it the look returned for -1 and the shown index; setting its weight to
    // 1.0 afterwards repaints once.
    button->ShowLook(2);
    EXPECT_EQ(button->GetLook(-1).Get(), second.Get());
    EXPECT_EQ(button->GetShownLookIndex(), 2);
    EXPECT_EQ(button->SetLookWeight(2, 1.0f, true), 0);
    EXPECT_TRUE(mWindow->TakeInvalidated().size() == 1u) << "showing once repaints once";
}

TEST_F(ControlPaint, ALooksTextPartIsReplacedWithoutRepaint)
{
    const RCPtr<TestControl> label = Child(mRoot.Get(), u"label", 10, 10, 40, 20);
    const RCPtr<LVisualPart> part(new LVisualPart(u"text", nullptr, 0, nullptr, {4, 4}, 1.0f, nullptr));
    EXPECT_EQ(label->SetLookTextPart(part, -1), E_FAIL) << "no look yet";
    const RCPtr<LLook> first(new LLook());
    const RCPtr<LLook> second(new LLook());
    label->AddLook(first);
    label->AddLook(second);
    label->ShowLook(2);
    mWindow->TakeInvalidated();

    EXPECT_EQ(label->SetLookTextPart(nullptr, -1), E_INVALIDARG);
    EXPECT_EQ(label->SetLookTextPart(part, -1), 0);
    // -1 targets look 2, the one shown, and leaves look 1 untouched until it is named; index 7 is
    // past the two looks.
    EXPECT_EQ(second->GetTextForegroundPart().Get(), part.Get()) << "-1 is the shown look";
    EXPECT_FALSE(first->GetTextForegroundPart());
    EXPECT_EQ(label->SetLookTextPart(part, 1), 0);
    EXPECT_EQ(first->GetTextForegroundPart().Get(), part.Get());
    EXPECT_EQ(label->SetLookTextPart(part, 7), E_FAIL);
    EXPECT_TRUE(mWindow->TakeInvalidated().empty());
}

TEST_F(ControlPaint, InvalidationsAreClippedByClippingAncestorsOnly)
{
    // The child at 100,100 inside a 120 by 120 parent overhangs it by 30 each way, so a clipped
    // invalidation keeps only 100..120, a 20 by 20 rectangle.
    const RCPtr<TestControl> parent = Child(mRoot.Get(), u"parent", 0, 0, 120, 120);
    const RCPtr<TestControl> child = Child(parent.Get(), u"child", 100, 100, 50, 50);
    mWindow->TakeInvalidated();
    EXPECT_EQ(child->InvalidateLocal(RectD(0, 0, 50, 50), true), 0);
    EXPECT_EQ(mWindow->TakeInvalidated(), (std::vector<RectI>{RectI(100, 100, 20, 20)}));

    child->SetClipToParent(false);
    mWindow->TakeInvalidated();
    child->InvalidateLocal(RectD(0, 0, 50, 50), false);
    EXPECT_EQ(mWindow->TakeInvalidated(), (std::vector<RectI>{RectI(100, 100, 50, 50)}))
        << "floating: unclipped";

    child->SetVisible(false);
    mWindow->TakeInvalidated();
    // A hidden control answers 1 and sends no rectangle up.
    EXPECT_EQ(child->InvalidateLocal(RectD(0, 0, 50, 50), true), 1);
    EXPECT_TRUE(mWindow->TakeInvalidated().empty());
}

TEST_F(ControlPaint, MovingAContainerRepaintsItsFloatingDescendantsToo)
{
    const RCPtr<TestControl> panel = Child(mRoot.Get(), u"panel", 10, 10, 20, 20);
    const RCPtr<TestControl> popup = Child(panel.Get(), u"popup", 200, 200, 30, 30);
    popup->SetClipToParent(false);
    mWindow->TakeInvalidated();
    // Moving the panel 2 to the right moves the popup from window 210,210, its 200,200 plus the
    // panel's 10,10, to 212,210, and both the old and the new rectangle are dirtied.
    panel->SetBounds(PointD(12, 10), PointD(20, 20));
    const std::vector<RectI> dirty = mWindow->TakeInvalidated();
    EXPECT_NE(std::find(dirty.begin(), dirty.end(), RectI(210, 210, 30, 30)), dirty.end());
    EXPECT_NE(std::find(dirty.begin(), dirty.end(), RectI(212, 210, 30, 30)), dirty.end());
}

} // namespace

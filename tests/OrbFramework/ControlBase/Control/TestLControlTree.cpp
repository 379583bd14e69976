// The control tree: child list and its two orders, names, deferred removal, floating descendants,
// internal references and the sibling-key ordering.
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace OrbTest;

namespace
{

class ControlTree : public ControlTreeTest
{
protected:
    // Reads the children one index at a time in the requested order and maps each to its name, so
    // a whole order can be compared with a list of names in one expectation.
    std::vector<std::string> Order(LControl* parent, int32_t order)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < parent->GetChildCount(); ++i)
            names.push_back(NameOf(parent->GetChildren().GetAt(i, order).Get()));
        return names;
    }
};

// One child's inputs to the paint sort: clipped or floating, how many axes are docked (0, 1 or 2,
// turned into SetDocked calls on axes 0 and 1 below), and its z-order.
struct PaintKey
{
    const char16_t* name;
    bool clip;
    int32_t dockedAxes;
    int32_t zOrder;
};

TEST_F(ControlTree, PaintOrderSortsClippedFirstThenDockedAxesThenZThenInsertion)
{
    const PaintKey keys[] = {
        {u"docked2", true, 2, -9}, {u"floating", false, 0, -20}, {u"z5", true, 0, 5},
        {u"zMinus1", true, 0, -1}, {u"docked1", true, 1, -7},    {u"z5again", true, 0, 5},
        {u"floatZ1", false, 2, 1},
    };
    for (const PaintKey& key : keys)
    {
        const RCPtr<TestControl> child = MakeControl(mRoot.Get(), key.name, 0, 0, 10, 10);
        child->GetLayout()->SetZOrder(key.zOrder);
        // One docked axis docks axis 0 only; two dock both axes.
        child->GetLayout()->SetDocked(0, key.dockedAxes >= 1);
        child->GetLayout()->SetDocked(1, key.dockedAxes == 2);
        child->SetClipToParent(key.clip);
    }
    // Clipped children come first: the undocked ones by z (-1, 5, 5), then docked1 before docked2.
    // Docked2's z of -9 is below zMinus1's -1, yet it sorts later, so docked axes outrank z. The
    // equal z of 5 keeps insertion order. The floating pair comes last, with 0 docked axes before
    // 2.
    EXPECT_EQ(
        Order(mRoot.Get(), LControl::ChildControlList::kPaintOrder),
        (std::vector<std::string>{"zMinus1", "z5", "z5again", "docked1", "docked2", "floating", "floatZ1"}));
    // The insertion order is untouched by the sort, so docked2, added first, stays at index 0.
    EXPECT_EQ(Order(mRoot.Get(), LControl::ChildControlList::kInsertionOrder)[0], "docked2");
}

TEST_F(ControlTree, TabOrderPutsNegativeTabStopsFirstAndKeepsInsertionForEqualStops)
{
    const std::pair<const char16_t*, int32_t> stops[] = {
        {u"b", 2}, {u"a", 1}, {u"n", -3}, {u"b2", 2}, {u"z", 0}};
    // Children are added as b, a, n, b2, z. The expected tab order is n (-3), z (0), a (1), then b
    // before b2: both have stop 2, so they keep their insertion order.
    for (const auto& [name, stop] : stops)
        MakeControl(mRoot.Get(), name, 0, 0, 10, 10)->GetLayout()->SetTabStop(stop);
    // The order is read only after Touch, unlike the clipping and focusability changes in the next
    // test, which take effect without it.
    mRoot->GetChildren().Touch();
    EXPECT_EQ(Order(mRoot.Get(), LControl::ChildControlList::kTabOrder),
              (std::vector<std::string>{"n", "z", "a", "b", "b2"}));
}

TEST_F(ControlTree, OrdersAreSortedLazilyAndAgainAfterAChildChangesClippingOrFocusability)
{
    const RCPtr<TestControl> first = MakeControl(mRoot.Get(), u"first", 0, 0, 10, 10);
    const RCPtr<TestControl> second = MakeControl(mRoot.Get(), u"second", 0, 0, 10, 10);
    LControl::ChildControlList& children = mRoot->GetChildren();
    children.GetAt(0, LControl::ChildControlList::kPaintOrder);
    // GetSortCount counts sorts, so it shows whether the tab-order read below sorted again.
    const uint32_t sorted = children.GetSortCount();
    children.GetAt(1, LControl::ChildControlList::kTabOrder);
    EXPECT_EQ(children.GetSortCount(), sorted) << "reading twice without a change sorts once";

    // Making first floating moves it behind second in paint order, which this read must already
    // reflect.
    first->SetClipToParent(false);
    EXPECT_EQ(Order(mRoot.Get(), LControl::ChildControlList::kPaintOrder),
              (std::vector<std::string>{"second", "first"}));
    first->SetFocusable(true); // not focusable: TabStop becomes negative
    EXPECT_EQ(first->GetLayout()->GetTabStop(), -1);
    // With a tab stop of -1, first must now lead the tab order, so focusability also marks the
    // orders for re-sorting.
    EXPECT_EQ(Order(mRoot.Get(), LControl::ChildControlList::kTabOrder),
              (std::vector<std::string>{"first", "second"}));
}

TEST_F(ControlTree, GetAtThrowsForAnIndexBeyondTheChildrenAndForAnUnknownOrder)
{
    MakeControl(mRoot.Get(), u"only", 0, 0, 10, 10);
    // With one child, index 1 is past the end. Order 3 is not an order the list accepts. Both
    // throw instead of returning null.
    EXPECT_THROW(mRoot->GetChildren().GetAt(1, 0), std::runtime_error);
    EXPECT_THROW(mRoot->GetChildren().GetAt(0, 3), std::runtime_error);
    // The message is caught and searched, so both the fixed prefix and the method name must appear
    // in what().
    std::string message;
    try
    {
        mRoot->GetChildren().GetAt(5, 1);
    }
    catch (const std::runtime_error& error)
    {
        message = error.what();
    }
    EXPECT_NE(message.find("Runtime Error : "), std::string::npos) << "thrown: \"" << message << "\"";
    EXPECT_NE(message.find("ChildControlList::GetAt"), std::string::npos) << message;
}

TEST_F(ControlTree, ADuplicateNameIsRefusedAndSaidOnTheDebugOutput)
{
    MakeControl(mRoot.Get(), u"twin", 0, 0, 10, 10);
    ::testing::internal::CaptureStderr();
    // The second twin is still constructed, but it ends up detached: the parent keeps one child
    // and the name is written to stderr.
    const RCPtr<TestControl> second = MakeControl(mRoot.Get(), u"twin", 0, 0, 10, 10);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mRoot->GetChildCount(), 1u);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_NE(said.find("twin"), std::string::npos) << said;
    // Adding the refused control directly also fails with E_FAIL, and a null child is an argument
    // error.
    EXPECT_EQ(mRoot->GetChildren().Add(second.Get()), E_FAIL);
    EXPECT_EQ(mRoot->GetChildren().Add(nullptr), E_INVALIDARG);
}

// Attaching a control to a parent that has a child of its name fails and says so, and nothing changes:
// the control stays where it was, detached or with its old parent. A name held only by a child queued
// for removal is free again, since those go first.
TEST_F(ControlTree, SetParentReturnsTheRefusalOfATakenNameAndLeavesTheControlWhereItWas)
{
    // What newParent already holds under the name "moving": nothing, a live child, or a child
    // queued by RemoveChildDeferred.
    enum class Twin
    {
        None,
        Live,
        Queued
    };
    struct Case
    {
        const char* what;
        bool startsUnderOld;
        Twin twinUnderNew;
        int32_t result;
        bool endsUnderNew;
    };
    const Case cases[] = {
        {"detached, name taken", false, Twin::Live, E_FAIL, false},
        {"moved, name taken", true, Twin::Live, E_FAIL, false},
        {"detached, name free", false, Twin::None, 0, true},
        {"moved, name free", true, Twin::None, 0, true},
        {"moved, name held by a queued removal", true, Twin::Queued, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both parents are rebuilt in each iteration and closed at its end, so the names "old" and
        // "new" are free again under mRoot next time.
        const RCPtr<TestControl> oldParent = MakeControl(mRoot.Get(), u"old", 0, 0, 100, 100);
        const RCPtr<TestControl> newParent = MakeControl(mRoot.Get(), u"new", 100, 0, 100, 100);
        const RCPtr<TestControl> control =
            MakeControl(c.startsUnderOld ? oldParent.Get() : nullptr, u"moving", 5, 5, 10, 10);
        RCPtr<TestControl> twin;
        if (c.twinUnderNew != Twin::None)
            twin = MakeControl(newParent.Get(), u"moving", 0, 0, 10, 10);
        if (c.twinUnderNew == Twin::Queued)
            newParent->RemoveChildDeferred(twin.Get());
        const uint32_t oldCount = oldParent->GetChildCount();

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(control->SetParent(newParent.Get()), c.result);
        const std::string said = ::testing::internal::GetCapturedStderr();

        // On refusal the control stays where it started: under oldParent or detached.
        LControl* const expectedParent =
            c.endsUnderNew ? newParent.Get() : (c.startsUnderOld ? oldParent.Get() : nullptr);
        EXPECT_EQ(control->GetParent(), expectedParent);
        EXPECT_EQ(newParent->FindChildByName(u"moving").Get(),
                  c.endsUnderNew ? control.Get() : (twin ? twin.Get() : nullptr));
        // newParent always ends with one child: the live twin after a refusal, or the moved
        // control once a queued twin has been carried out or when no twin existed.
        EXPECT_EQ(newParent->GetChildCount(), 1u);
        // oldParent loses a child only when the move starts under it and succeeds.
        EXPECT_EQ(oldParent->GetChildCount(), oldCount - (c.startsUnderOld && c.endsUnderNew ? 1u : 0u));
        if (c.result < 0)
            EXPECT_NE(said.find("moving"), std::string::npos) << said;
        if (c.twinUnderNew == Twin::Live && twin)
            EXPECT_EQ(twin->GetParent(), newParent.Get());
        control->Close();
        oldParent->Close();
        newParent->Close();
    }
}

TEST_F(ControlTree, RenameChildFollowsReferencesOfLaterSiblingsOnly)
{
    const RCPtr<TestControl> before = MakeControl(mRoot.Get(), u"before", 0, 0, 10, 10);
    const RCPtr<TestControl> target = MakeControl(mRoot.Get(), u"target", 0, 0, 10, 10);
    const RCPtr<TestControl> after = MakeControl(mRoot.Get(), u"after", 0, 0, 10, 10);
    for (LControl* control : {before.Get(), after.Get()})
    {
        control->GetLayout()->Position(0).referenceName = u"target";
        control->GetLayout()->Size(1).referenceName = u"target";
        control->GetLayout()->MinSize(0).referenceName = u"target";
    }
    LControl::ChildControlList& children = mRoot->GetChildren();
    // Renaming to the current name returns 1, meaning nothing changed. A name held by a sibling
    // gives E_FAIL, and a control that is not a child gives E_INVALIDARG.
    EXPECT_EQ(children.RenameChild(target.Get(), u"target"), 1);
    EXPECT_EQ(children.RenameChild(target.Get(), u"after"), E_FAIL);
    EXPECT_EQ(children.RenameChild(mRoot.Get(), u"free"), E_INVALIDARG);
    EXPECT_EQ(children.RenameChild(target.Get(), u"renamed"), 0);
    EXPECT_EQ(NameOf(mRoot->FindChildByName(u"renamed").Get()), "renamed");
    // Only the later sibling follows the rename, and only in its Position and Size references. Its
    // MinSize reference and all of the earlier sibling's references still say "target".
    EXPECT_EQ(Narrow(after->GetLayout()->Position(0).referenceName), "renamed");
    EXPECT_EQ(Narrow(after->GetLayout()->Size(1).referenceName), "renamed");
    EXPECT_EQ(Narrow(after->GetLayout()->MinSize(0).referenceName), "target");
    EXPECT_EQ(Narrow(before->GetLayout()->Position(0).referenceName), "target");
}

TEST_F(ControlTree, CollectDescendantsFindsFloatingControlsThroughClippedOnesUnlessHidden)
{
    const RCPtr<TestControl> panel = MakeControl(mRoot.Get(), u"panel", 0, 0, 100, 100);
    const RCPtr<TestControl> popup = MakeControl(panel.Get(), u"popup", 0, 0, 10, 10);
    const RCPtr<TestControl> clipped = MakeControl(panel.Get(), u"clipped", 0, 0, 10, 10);
    popup->SetClipToParent(false);
    // The floating popup is counted at every level up the chain: in panel and in mRoot.
    EXPECT_EQ(mRoot->GetUnclippedDescendantCount(), 1);
    EXPECT_EQ(panel->GetUnclippedDescendantCount(), 1);

    RCPtrArray<LControl> found;
    // Only the floating popup is collected; the clipped sibling is not, even though it sits under
    // the same panel.
    EXPECT_EQ(mRoot->CollectDescendants(found, true, false), 1);
    EXPECT_EQ(NameOf(found.GetAt(0).Get()), "popup");

    panel->SetVisible(false);
    found.Clear();
    EXPECT_EQ(mRoot->CollectDescendants(found, true, false), 0) << "a hidden ancestor stops the search";
    // With the second argument false, hidden ancestors are looked through and the popup is found
    // again.
    EXPECT_EQ(mRoot->CollectDescendants(found, false, false), 1);

    panel->SetParent(nullptr);
    // Detaching panel takes its popup's count away from mRoot, leaving 0.
    EXPECT_EQ(mRoot->GetUnclippedDescendantCount(), 0) << "the count leaves with the subtree";
}

TEST_F(ControlTree, EffectiveZOrderIsTheHighestFloatingLevelUpTheChain)
{
    const RCPtr<TestControl> panel = MakeControl(mRoot.Get(), u"panel", 0, 0, 100, 100);
    const RCPtr<TestControl> leaf = MakeControl(panel.Get(), u"leaf", 0, 0, 10, 10);
    // Without a floating control on the chain, the effective z-order is INT32_MIN.
    EXPECT_EQ(leaf->GetEffectiveZOrder(), INT32_MIN);
    panel->GetLayout()->SetZOrder(7);
    panel->SetClipToParent(false);
    leaf->GetLayout()->SetZOrder(3);
    leaf->SetClipToParent(false);
    // Both are floating, and the highest level wins: max(7, 3) = 7. The leaf's own 3 does not
    // count.
    EXPECT_EQ(leaf->GetEffectiveZOrder(), 7);
}

TEST_F(ControlTree, DeferredRemovalsShareOneIdleRequestAndCloseAtTheNextTick)
{
    const RCPtr<TestControl> a = MakeControl(mRoot.Get(), u"a", 0, 0, 10, 10);
    const RCPtr<TestControl> b = MakeControl(mRoot.Get(), u"b", 0, 0, 10, 10);
    // A control cannot queue itself for removal.
    EXPECT_EQ(mRoot->RemoveChildDeferred(mRoot.Get()), E_INVALIDARG);
    EXPECT_EQ(mRoot->RemoveChildDeferred(a.Get()), 0);
    EXPECT_EQ(mRoot->RemoveChildDeferred(b.Get()), 0);
    // Two queued removals share one idle request. The children are hidden at once but stay counted
    // until the next Idle.
    EXPECT_EQ(mRoot->GetIdleRequestCount(), 1);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(mRoot->GetChildCount(), 2u);

    // The tick carries out every queued removal, detaches the children and drops the idle request.
    mWindow->Idle();
    EXPECT_EQ(mRoot->GetChildCount(), 0u);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(mRoot->GetIdleRequestCount(), 0);
}

TEST_F(ControlTree, AttachingAChildFirstCarriesOutTheNewParentsQueuedRemovals)
{
    const RCPtr<TestControl> tip = MakeControl(mRoot.Get(), u"toolTip", 0, 0, 10, 10);
    mRoot->RemoveChildDeferred(tip.Get());
    // Attaching a new "toolTip" first carries out the queued removal of the old one, so the name
    // is free and the count stays at 1.
    const RCPtr<TestControl> again = MakeControl(mRoot.Get(), u"toolTip", 0, 0, 10, 10);
    EXPECT_EQ(mRoot->GetChildCount(), 1u);
    EXPECT_EQ(again->GetParent(), mRoot.Get());
    // Setting the parent a control already has returns 1, meaning there was nothing to do.
    EXPECT_EQ(again->SetParent(mRoot.Get()), 1);
}

TEST_F(ControlTree, ReleasingTheLastOutsideReferenceBreaksTheParentLinks)
{
    RCPtr<TestControl> parent = MakeControl(nullptr, u"detached", 0, 0, 10, 10);
    std::vector<RCPtr<TestControl>> children;
    for (const char16_t* name : {u"a", u"b", u"c"})
        children.push_back(MakeControl(parent.Get(), name, 0, 0, 1, 1));
    // Each of the three children holds one internal reference to the parent, and the menu item
    // updater adds a fourth.
    EXPECT_EQ(parent->GetInternalReferenceCount(), 3);
    parent->GetMenuItemUpdater();
    EXPECT_EQ(parent->GetInternalReferenceCount(), 4);
    const RCPtr<LMenuItemUpdater> updater = parent->GetMenuItemUpdater();
    // Dropping the last outside reference must clear each child's parent link and the updater's
    // control, or those links would keep pointing at the released parent.
    parent.Reset();
    for (const RCPtr<TestControl>& child : children)
        EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(updater->GetControl(), nullptr);
}

TEST_F(ControlTree, SortByTabOrderOffersFromAfterTheSenderAndPutsOthersFirst)
{
    const RCPtr<TestControl> a = MakeControl(mRoot.Get(), u"A", 0, 0, 10, 10);
    const RCPtr<TestControl> b = MakeControl(mRoot.Get(), u"B", 0, 0, 10, 10);
    const RCPtr<TestControl> c = MakeControl(mRoot.Get(), u"C", 0, 0, 10, 10);
    // The tab stops are A 1, B 2 and C 3.
    a->GetLayout()->SetTabStop(1);
    b->GetLayout()->SetTabStop(2);
    c->GetLayout()->SetTabStop(3);
    mRoot->GetChildren().Touch();
    const auto sorted = [&](std::vector<LNotificationClient*> receivers, LControl* sender)
    {
        const ConstRCPtr<LKeyParam> key = LKeyParam::Create(0x41, 0, 0, 1);
        // The sender is recorded as already passed through, and the sort starts offering from the
        // control after it.
        if (sender != nullptr)
            key->AppendPassedThrough(sender);
        std::vector<uint32_t> order;
        mRoot->SortByTabOrder(*key, receivers, order);
        std::vector<std::string> names;
        for (uint32_t index : order)
            names.push_back(NameOf(AsControl(receivers[index])));
        return names;
    };
    // With B as sender, the order starts after B and wraps around: C, then A, and B itself comes
    // last.
    EXPECT_EQ(sorted({a.Get(), b.Get(), c.Get()}, b.Get()), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(sorted({c.Get(), a.Get(), b.Get()}, nullptr), (std::vector<std::string>{"A", "B", "C"}));
    const RCPtr<TestControl> n = MakeControl(mRoot.Get(), u"N", 0, 0, 10, 10);
    // N joins with a negative tab stop, so it is offered before every child with a stop: N, C, A,
    // B.
    n->SetFocusable(true);
    EXPECT_EQ(sorted({a.Get(), n.Get(), b.Get(), c.Get()}, b.Get()),
              (std::vector<std::string>{"N", "C", "A", "B"}));
    // A receiver that is not a child sorts before the children; when it cannot take the focus it is
    // offered among the non-focusable ones, first.
    const RCPtr<TestControl> stranger = MakeControl(nullptr, u"stranger", 0, 0, 1, 1);
    stranger->SetFocusable(true);
    EXPECT_EQ(sorted({a.Get(), stranger.Get(), n.Get()}, nullptr),
              (std::vector<std::string>{"stranger", "N", "A"}));
}

TEST_F(ControlTree, AttachingARootWindowSetsTheTitleAndCloseDetaches)
{
    mRoot->SetText(u"Main");
    EXPECT_EQ(Narrow(mWindow->mTitle), "Main");
    const RCPtr<TestControl> child = MakeControl(mRoot.Get(), u"child", 0, 0, 10, 10);
    // A child cannot take a root window of its own (E_FAIL), yet it reports the window it reaches
    // through its parent.
    EXPECT_EQ(child->SetRootWindow(mWindow.Get()), E_FAIL);
    EXPECT_EQ(child->GetRootWindow().Get(), mWindow.Get());
    // Close detaches the child, drops its root window and hides it.
    child->Close();
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_FALSE(child->GetRootWindow());
    EXPECT_FALSE(child->IsVisible());
}

TEST_F(ControlTree, AControlWhoseConstructorThrowsLeavesNoTraceInItsParent)
{
    struct Refusing : TestControl
    {
        Refusing(LControl* parent) : TestControl(parent, u"refusing") { throw std::runtime_error("no"); }
    };
    MakeControl(mRoot.Get(), u"kept", 0, 0, 10, 10);
    // The constructor throws after the base constructor has attached the control to mRoot.
    EXPECT_THROW(RCPtr<Refusing>(new Refusing(mRoot.Get())), std::runtime_error);
    // The throw must undo that attachment: no child named "refusing" remains, and mRoot's internal
    // reference count is back to the 1 held by "kept".
    EXPECT_EQ(mRoot->GetChildCount(), 1u);
    EXPECT_FALSE(mRoot->FindChildByName(u"refusing"));
    EXPECT_EQ(mRoot->GetInternalReferenceCount(), 1);
}

TEST_F(ControlTree, PerformEditMustBeOverridden)
{
    // The base PerformEdit throws logic_error instead of editing, and the base reports no edit
    // target.
    EXPECT_THROW(mRoot->PerformEdit(0), std::logic_error);
    EXPECT_FALSE(mRoot->GetEditTarget());
}

} // namespace

// Focus and keys: focus requests from controls that cannot take the focus, containers, Tab and
// Ctrl+Tab traversal, keys kept by their control, local hot keys and the sibling-key offer.
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/System/Keys/KeyCode.h"
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace OrbTest;

namespace
{

// Each key word keeps its modifier flags in the top byte and the virtual key in the next byte, so
// kShiftTab and kCtrlTab differ from kTab only in that top byte.
constexpr uint32_t kTab = 0x20090000u;      // virtual key 9, pressed
constexpr uint32_t kShiftTab = 0x22090000u; // with Shift
constexpr uint32_t kCtrlTab = 0x21090000u;  // with Ctrl
constexpr uint32_t kLetterA = 0x00000041u;  // the character A

// Every test starts with a 300 by 200 panel under the root holding three 50 by 20 fields in a row,
// named first, second and third, with tab stops 1, 2 and 3 in that order.
class ControlFocus : public ControlTreeTest
{
protected:
    void SetUp() override
    {
        ControlTreeTest::SetUp();
        mPanel = MakeControl(mRoot.Get(), u"panel", 0, 0, 300, 200);
        for (const char16_t* name : {u"first", u"second", u"third"})
        {
            // The argument is evaluated before the push, so x uses the count of fields already
            // added: 10, 70 and 130; after the push the count is one higher, so the tab stops run
            // 1, 2, 3.
            mFields.push_back(MakeControl(mPanel.Get(), name, 10.0 + 60 * mFields.size(), 10, 50, 20));
            mFields.back()->GetLayout()->SetTabStop(int32_t(mFields.size()));
        }
        mPanel->GetChildren().Touch();
    }

    std::string Focused() const { return NameOf(mWindow->mFocus.Get()); }

    RCPtr<TestControl> mPanel;
    std::vector<RCPtr<TestControl>> mFields;
};

TEST_F(ControlFocus, FocusFlagsMarkTheHolderAndItsAncestors)
{
    EXPECT_EQ(mFields[1]->SetFocus(true), 0);
    EXPECT_EQ(Focused(), "second");
    EXPECT_TRUE(mFields[1]->HasFocus());
    EXPECT_TRUE(mPanel->ContainsFocus());
    EXPECT_TRUE(mRoot->ContainsFocus());
    mFields[2]->SetFocus(true);
    EXPECT_FALSE(mFields[1]->HasFocus());
    EXPECT_TRUE(mPanel->ContainsFocus());
    EXPECT_EQ(Focused(), "third");
    // The panel holds three focusable fields, so it does not report itself focusable, and asking
    // it for the focus still returns 0 but moves nothing.
    EXPECT_FALSE(mPanel->IsFocusable()) << "a container with focusable children never takes the focus";
    EXPECT_EQ(mPanel->SetFocus(false), 0);
    EXPECT_EQ(Focused(), "third") << "asking the container keeps its focused child";
}

TEST_F(ControlFocus, APressOnAControlThatCannotTakeTheFocusGivesItToTheNearestAncestorThatCan)
{
    // SetFocusable(true) leaves IsFocusable false, as the container test below checks, so the
    // press ends on the first field instead of the label.
    const RCPtr<TestControl> label = MakeControl(mFields[0].Get(), u"label", 0, 0, 10, 10);
    label->SetFocusable(true);
    // Window point 12,12 is inside the first field at 10,10 and lands on the label at its local
    // 2,2.
    mWindow->Press(1, PointI(12, 12));
    mWindow->Release(1, PointI(12, 12));
    EXPECT_EQ(Focused(), "first");
    EXPECT_FALSE(label->HasFocus());
}

TEST_F(ControlFocus, AContainerWhoseOnlyFocusableChildIsDisabledTakesTheFocusItself)
{
    // Closing two fields leaves third as the panel's only focusable child, so the panel still
    // declines the focus until third is disabled.
    mFields[0]->Close();
    mFields[1]->Close();
    EXPECT_FALSE(mPanel->IsFocusable());
    mFields[2]->SetEnabled(false);
    EXPECT_TRUE(mPanel->IsFocusable());
    mPanel->SetFocusable(true);
    EXPECT_FALSE(mPanel->IsFocusable());
}

// Whether a container or something in it can take the focus is asked of each control inside once: a
// tree of many levels answers in as many questions as it has controls, not twice as many per level.
TEST_F(ControlFocus, FocusQuestionsAskEachControlOfADeepTreeOnce)
{
    constexpr int32_t kDepth = 16;
    int32_t questions = 0;
    // Sixteen nested levels, each a pixel smaller than its parent, all count into one shared
    // counter.
    std::vector<RCPtr<TestControl>> chain{MakeControl(mRoot.Get(), u"level", 0, 0, 200, 200)};
    for (int32_t level = 1; level < kDepth; ++level)
        chain.push_back(MakeControl(chain.back().Get(), u"level", 0, 0, 200 - level, 200 - level));
    for (const RCPtr<TestControl>& control : chain)
        control->mDescendantQuestions = &questions;
    const struct
    {
        const char* what;
        std::function<bool()> ask;
        bool expected;
    } cases[] = {
        {"the top holds a focusable control", [&] { return chain.front()->HasFocusableDescendant(); }, true},
        {"so it does not take the focus itself", [&] { return chain.front()->IsFocusable(); }, false},
        {"the innermost takes it", [&] { return chain.back()->IsFocusable(); }, true},
        {"the top's first focusable child is the next level",
         [&] { return chain[0]->GetFirstFocusableChild() == RCPtr<LControl>(chain[1]); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counter is reset for each case so each bound covers only that case's questions; 2 *
        // kDepth is 32 for 16 levels, a bound that grows linearly with the depth.
        questions = 0;
        EXPECT_EQ(c.ask(), c.expected);
        EXPECT_LE(questions, 2 * kDepth);
    }
}

TEST_F(ControlFocus, LosingSizeVisibilityOrEnabledStateHandsTheFocusToTheParent)
{
    const RCPtr<TestControl> own = MakeControl(mRoot.Get(), u"own", 300, 200, 20, 20);
    const auto cases = std::vector<std::pair<const char*, std::function<void()>>>{
        {"zero width", [&] { own->SetLayout(0, ClientPosition(300), SelfSize(0)); }},
        {"hidden", [&] { own->SetVisible(false); }},
        {"disabled", [&] { own->SetEnabled(false); }},
    };
    for (const auto& [what, change] : cases)
    {
        // Each case first restores size 20, visibility and the enabled state, so only one change
        // is in effect when the focus is tested; the ASSERT stops the loop if the focus cannot be
        // taken.
        own->SetLayout(0, ClientPosition(300), SelfSize(20));
        own->SetVisible(true);
        own->SetEnabled(true);
        ASSERT_EQ(own->SetFocus(true), 0) << what;
        change();
        EXPECT_FALSE(own->HasFocus()) << what;
        EXPECT_NE(Focused(), "own") << what;
    }
}

TEST_F(ControlFocus, TabCyclesInsideAContainerWhenFromInputAndWrapsThroughTheWindow)
{
    // From third, the last tab stop, Tab from input wraps to first inside the panel, and Shift+Tab
    // goes back to third.
    mFields[2]->SetFocus(true);
    mWindow->Key(kTab);
    EXPECT_EQ(Focused(), "first") << "from input: the traversal wraps inside the panel";
    mWindow->Key(kShiftTab);
    EXPECT_EQ(Focused(), "third");

    // The key is built with 0 as its from-input value and marked as passed through third, as if it
    // had come up from that field; the panel then gets it directly.
    const ConstRCPtr<LKeyParam> notFromInput = LKeyParam::Create(kTab, 0, 0, 0);
    notFromInput->AppendPassedThrough(mFields[2].Get());
    mPanel->OnTabKey(notFromInput);
    EXPECT_EQ(mWindow->mFocusNextWindowKeys.size(), 1u)
        << "without the flag the key leaves the panel and the root";
}

TEST_F(ControlFocus, CtrlTabLeavesTheContainerAtOnce)
{
    mFields[0]->SetFocus(true);
    mWindow->Key(kCtrlTab);
    // Ctrl+Tab is forwarded at once without moving the focus; the forwarded word is 0x00000009,
    // the virtual key alone in the low byte, with from-input 0.
    ASSERT_EQ(mWindow->mFocusNextWindowKeys.size(), 1u);
    const ConstRCPtr<LKeyParam>& leaving = mWindow->mFocusNextWindowKeys[0];
    EXPECT_EQ(leaving->GetKeyWord(), 0x00000009u);
    EXPECT_EQ(leaving->GetFromInput(), 0);
    EXPECT_EQ(Focused(), "first");
    // Adding 0x02000000, the bit kShiftTab has over kTab, gives 0x23090000; that bit survives into
    // the forwarded word as 0x02000009, while the Ctrl bit does not.
    mWindow->Key(kCtrlTab | 0x02000000u);
    EXPECT_EQ(mWindow->mFocusNextWindowKeys[1]->GetKeyWord(), 0x02000009u);
}

TEST_F(ControlFocus, AControlThatWantsTabKeepsIt)
{
    // With SetWantsTab the field consumes Tab: the focus stays and nothing is forwarded to the
    // window.
    mFields[0]->SetWantsTab(true);
    mFields[0]->SetFocus(true);
    mWindow->Key(kTab);
    EXPECT_EQ(Focused(), "first");
    EXPECT_TRUE(mWindow->mFocusNextWindowKeys.empty());
}

TEST_F(ControlFocus, KeysGoThroughTheHookThenUpToTheWindowAndApplicationHotKeys)
{
    const RCPtr<NotificationRecorder> windowSide(new NotificationRecorder());
    const RCPtr<NotificationRecorder> appSide(new NotificationRecorder());
    mWindow->mHotKeys = RCPtr<LGlobalHotKeyManager>(new LGlobalHotKeyManager(windowSide));
    mApp.mHotKeys = RCPtr<LGlobalHotKeyManager>(new LGlobalHotKeyManager(appSide));
    mWindow->mHotKeys->GetBindings().Bind(KeyCode::FromFields(0x20410000u, 0, 0), u"NID_WINDOW_KEY");
    mApp.mHotKeys->GetBindings().Bind(KeyCode::FromFields(0x20420000u, 0, 0), u"NID_APP_KEY");
    mFields[1]->SetFocus(true);

    mWindow->Key(0x20410000u);
    mWindow->Key(0x20420000u);
    EXPECT_EQ(windowSide->Names(), (std::vector<std::string>{"NID_WINDOW_KEY"}));
    EXPECT_EQ(appSide->Names(), (std::vector<std::string>{"NID_APP_KEY"}));
    // The focused field's hook saw both keys first, and with its default answer they went on to
    // the hot keys.
    EXPECT_EQ(mFields[1]->mEvents, (std::vector<std::string>{"key", "key"}));

    // An answer of 0 from the hook means the key is used, so the window binding is not reached and
    // its recorder keeps its single entry.
    mFields[1]->mKeyHookAnswer = 0;
    mWindow->Key(0x20410000u);
    EXPECT_EQ(windowSide->mEntries.size(), 1u) << "a key the hook uses goes no further";
}

TEST_F(ControlFocus, ALocalHotKeyBecomesItsNotificationOnThatControlAndIsOfferedToSiblings)
{
    const RCPtr<LStringTable> table(new LStringTable());
    table->SetString(u"LHK.NID_APPLY_REQ", u"Ctrl+VKEY_A");
    mFields[0]->UseStringTable(table);
    mFields[0]->Initialize();
    mFields[0]->RecordDirect(u"NID_APPLY_REQ");
    const uint32_t ctrlA = mFields[0]->GetLocalHotKey(u"NID_APPLY_REQ");
    EXPECT_NE(ctrlA, kNoKeyWord);
    EXPECT_TRUE(mFields[0]->HasLocalHotKey(u"NID_APPLY_REQ"));
    EXPECT_EQ(mFields[0]->GetLocalHotKey(u"NID_NOTHING"), kNoKeyWord);

    // On the control itself: its binding takes the key before its hook sees it.
    mFields[0]->SetFocus(true);
    mWindow->Key(ctrlA);
    EXPECT_EQ(mFields[0]->mEvents, (std::vector<std::string>{"got NID_APPLY_REQ"}));

    // On a sibling: the key comes up to the panel and is offered to the siblings, never back to the
    // sender, and the first field takes it.
    mFields[1]->Initialize();
    mFields[1]->SetFocus(true);
    mWindow->Key(ctrlA);
    // The second field's hook sees the key first and logs key; the first field then takes it as
    // its notification, its second entry after the one above.
    EXPECT_EQ(mFields[1]->mEvents, (std::vector<std::string>{"key"}));
    EXPECT_EQ(mFields[0]->mEvents.back(), "got NID_APPLY_REQ");
    EXPECT_EQ(mFields[0]->mEvents.size(), 2u);

    // A disabled control lets its binding go.
    mFields[0]->SetEnabled(false);
    // Once disabled, the first field no longer takes the key, so its log stays at two entries.
    mWindow->Key(ctrlA);
    EXPECT_EQ(mFields[0]->mEvents.size(), 2u);
}

} // namespace

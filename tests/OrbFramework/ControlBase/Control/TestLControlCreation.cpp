// Creation from skin descriptors through the factory: children in layout order with deferred ones left
// out, create parameters, looks by index, re-application on a skin change, a failing creation, and the
// tooltip and context-menu hooks with and without their classes.
#include "OrbFramework/ControlBase/Control/PopupControls.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "tests/OrbFramework/ControlBase/ControlFactory/Support/FactoryTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace OrbTest;

namespace
{

// Skin "First" lists the form's children out of layout order. "later" is deferred through a
// Boolean that spans a newline, "valued" carries create parameters, and "behind" has a negative
// TabStop. The top-level "contextMenu" and "toolTip" entries are the templates the hooks look up.
// Skin "Second" keeps only "first" and adds "added", and it has neither template.
const char* const kSkins = R"(<?xml version="1.0" encoding="utf-8"?>
<Orb_Skin_Definitions>
  <Skins>
    <Skin Name="First">
      <SubControl Class="Test.Control" Name="form" XSizeAbs="300" YSizeAbs="200">
        <SubControl Class="Test.Control" Name="second" LayoutOrder="2" XPositionAbs="50"/>
        <SubControl Class="Test.Control" Name="first" LayoutOrder="1" IsVisible="False"/>
        <SubControl Class="Test.Control" Name="later" LayoutOrder="3">
          <CreateParamList><CreateParam ID="DEFER_CREATE" Type="Boolean"> True
</CreateParam></CreateParamList>
        </SubControl>
        <SubControl Class="Test.Control" Name="valued" LayoutOrder="4">
          <CreateParamList>
            <CreateParam ID="INITIAL_VALUE" Type="Float">0.75</CreateParam>
            <CreateParam ID="USE_PARENT_TOOLTIP" Type="Boolean">  TRUE </CreateParam>
            <CreateParam ID="WANTS_TAB" Type="Boolean">1</CreateParam>
            <CreateParam ID="NOT_FOCUSABLE" Type="Boolean">True</CreateParam>
          </CreateParamList>
        </SubControl>
        <SubControl Class="Test.Control" Name="behind" LayoutOrder="5" TabStop="-1"/>
      </SubControl>
      <SubControl Class="Test.Popup" Name="contextMenu"/>
      <SubControl Class="Test.Tip" Name="toolTip"/>
    </Skin>
    <Skin Name="Second">
      <SubControl Class="Test.Control" Name="form" XSizeAbs="320" YSizeAbs="200">
        <SubControl Class="Test.Control" Name="first" LayoutOrder="1"/>
        <SubControl Class="Test.Control" Name="added" LayoutOrder="2"/>
      </SubControl>
    </Skin>
  </Skins>
</Orb_Skin_Definitions>
)";

// A popup menu and a tooltip of the control library, as far as the control base drives them.
class TestPopup : public TestControl, public IPopupMenuControl
{
public:
    using TestControl::TestControl;
    // Keeps the descriptor so the right-click test can compare it by pointer with the menu it set.
    int32_t SetMenuDescriptor(const RCPtr<IMenuDescription>& menu) override
    {
        mMenu = menu;
        return S_OK;
    }
    int32_t ShowAtCursor() override
    {
        // Visibility is sampled at show time, which lets the test see that the popup was still
        // hidden when it was asked to show.
        mShownVisible = IsVisible();
        return S_OK;
    }
    RCPtr<IMenuDescription> mMenu;
    // Starts true, so the flag turns false only when ShowAtCursor runs on a hidden popup; if no
    // show happens, the test's EXPECT_FALSE fails.
    bool mShownVisible = true;
};

class TestTip : public TestControl, public IToolTipControl
{
public:
    using TestControl::TestControl;
    int32_t ShowAtCursor() override
    {
        // Counts shows so the tooltip test can check that exactly one show reached the tip.
        ++mShows;
        return S_OK;
    }
    int32_t Hide() override
    {
        ++mHides;
        // Detaching goes through the parent's deferred removal, so a hidden tip stays a child
        // until that queue runs; a tip without a parent just reports S_OK.
        return GetParent() != nullptr ? GetParent()->RemoveChildDeferred(this) : S_OK;
    }
    int32_t mShows = 0;
    int32_t mHides = 0;
};

class FailingControl : public TestControl
{
public:
    using TestControl::TestControl;
    // Throwing here makes creation abort partway, which the failure test uses to check that the
    // parent drops the half-built child.
    int32_t Initialize() override { throw std::runtime_error("no resources"); }
};

// A creator in the form RegisterControlClass takes. It builds T under the parent with the
// descriptor's name, completes it from the descriptor, and only then stores it in out. So if
// CompleteCreation throws, out is left as it was.
template <class T>
RCPtr<LControl>& Create(RCPtr<LControl>& out, const RCPtr<LControl>& parent,
                        const RCPtr<LControlDescriptor>& descriptor)
{
    RCPtr<T> control(new T(parent.Get(), descriptor->GetName()));
    control->CompleteCreation(descriptor);
    out = control;
    return out;
}

// A menu description of commands and submenus.
class TestMenu : public IMenuDescription
{
public:
    // Commands carry an id and a null sub; a submenu entry carries the sub and, in the tests, an
    // empty id.
    struct Item
    {
        WString id;
        RCPtr<TestMenu> sub;
    };
    uint32_t GetItemCount() const override { return uint32_t(mItems.size()); }
    // The index must be below GetItemCount; a null sub marks a plain command.
    ConstRCPtr<IMenuDescription> GetSubMenu(uint32_t index) const override { return mItems[index].sub; }
    WString GetNotificationId(uint32_t index) const override { return mItems[index].id; }
    std::vector<Item> mItems;
    MenuItemTexts mTexts;
};

class ControlCreation : public ::testing::Test
{
protected:
    // The factory must be loaded and its skin chosen before "form" is created from it. The form is
    // then made the window's root before UpdateLayout, so the first layout runs against the 400 x
    // 300 client area.
    void SetUp() override
    {
        mFactory = RCPtr<LControlFactory>(new LControlFactory(u"Tests"));
        mFactory->RegisterControlClass(u"Test.Control", &Create<TestControl>);
        mFactory->RegisterControlClass(u"Test.Popup", &Create<TestPopup>);
        mFactory->RegisterControlClass(u"Test.Tip", &Create<TestTip>);
        mFactory->RegisterControlClass(u"Test.Failing", &Create<FailingControl>);
        // A fatal failure here makes gtest skip the test body.
        ASSERT_EQ(mFactory->LoadSkins(Testing::WriteTemporaryDocument(kSkins)), 0);
        mFactory->SetCurrentSkinIndex(0);
        mApp.mFactory = mFactory.Get();
        mWindow = RCPtr<FakeRootWindow>(new FakeRootWindow());
        mWindow->mClientRect = RectI(0, 0, 400, 300);
        mFactory->CreateControl<LControl>(mForm, mFactory->FindSubControlDescriptor(u"form"), nullptr);
        ASSERT_TRUE(mForm);
        mWindow->SetRootControl(mForm.Get());
        mForm->UpdateLayout();
    }
    void TearDown() override
    {
        mForm->Close();
        // Clears the global builder that the string-table test installs, so it cannot leak into
        // later tests.
        SetMenuDescriptionBuilder(nullptr);
    }

    std::vector<std::string> ChildNames(LControl* control)
    {
        std::vector<std::string> names;
        // Names are read in child-list order, which the first test compares with LayoutOrder.
        for (uint32_t i = 0; i < control->GetChildCount(); ++i)
            names.push_back(NameOf(control->GetChildren().GetAt(i).Get()));
        return names;
    }

    ManualApp mApp;
    RCPtr<LControlFactory> mFactory;
    RCPtr<FakeRootWindow> mWindow;
    RCPtr<LControl> mForm;
};

TEST_F(ControlCreation, ChildrenAreCreatedInLayoutOrderAndDeferredOnesAreLeftOut)
{
    // "first" comes before "second" because LayoutOrder 1 is lower than 2, even though it follows
    // it in the XML and is invisible. "later" is missing because DEFER_CREATE is true.
    EXPECT_EQ(ChildNames(mForm.Get()), (std::vector<std::string>{"first", "second", "valued", "behind"}));
    EXPECT_TRUE(mForm->IsCreated());
    EXPECT_TRUE(mForm->AreNotificationsEnabled());
    // XPositionAbs="50" puts "second" at x 50, which the right-click test relies on.
    EXPECT_EQ(mForm->FindChildByName(u"second")->GetX(), 50);
}

TEST_F(ControlCreation, CreateParametersSetValueFocusabilityAndFlags)
{
    const RCPtr<LControl> valued = mForm->FindChildByName(u"valued");
    EXPECT_EQ(valued->GetNormalizedValue(), 0.75);
    EXPECT_TRUE(valued->GetUseParentToolTip()) << "TRUE between blanks is true";
    // Together these expectations pin Boolean parsing. Surrounding blanks are ignored, TRUE and
    // True both count, and 1 does not.
    EXPECT_FALSE(valued->GetWantsTab()) << "1 is not true";
    EXPECT_TRUE(valued->IsNotFocusable());
    EXPECT_TRUE(mForm->FindChildByName(u"behind")->IsNotFocusable()) << "a negative TabStop";
    // "second" has no TabStop attribute, which the message treats as 0.
    EXPECT_FALSE(mForm->FindChildByName(u"second")->IsNotFocusable()) << "TabStop 0";

    const struct
    {
        const char16_t* text;
        double value;
    } values[] = {{u"2", 1.0}, {u"abc", 0.0}, {u"0.5xyz", 0.5}};
    for (const auto& v : values)
    {
        const RCPtr<LControlDescriptor> descriptor(
            new LControlDescriptor(u"Test.Control", u"probe", nullptr));
        descriptor->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
        const RCPtr<LStringTable> params(new LStringTable());
        params->SetString(u"INITIAL_VALUE", v.text);
        descriptor->SetCreateParams(params);
        RCPtr<LControl> probe;
        // A null parent leaves each probe outside the form, so the loop adds nothing to the tree.
        mFactory->CreateControl<LControl>(probe, descriptor, nullptr);
        EXPECT_EQ(probe->GetNormalizedValue(), v.value) << Narrow(v.text);
    }
}

TEST_F(ControlCreation, LookIndexesFollowTheSkinsLookListWithEmptyEntriesKept)
{
    // Four slots with index 2 left empty, to show that an empty look keeps its place instead of
    // shifting later ones down.
    const RCPtr<LLookList> looks(new LLookList(4));
    looks->GetAt(0) = RCPtr<LLookDescriptor>(new LLookDescriptor(u"up"));
    looks->GetAt(1) = RCPtr<LLookDescriptor>(new LLookDescriptor(u"down"));
    looks->GetAt(3) = RCPtr<LLookDescriptor>(new LLookDescriptor(u"off"));
    const RCPtr<LSkinDescriptor> skin(new LSkinDescriptor(u"buttonSkin"));
    skin->SetLookList(looks);
    const RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(u"Test.Control", u"button", nullptr));
    descriptor->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    descriptor->SetSkin(skin);
    RCPtr<LControl> button;
    mFactory->CreateControl<LControl>(button, descriptor, mForm);
    ASSERT_EQ(button->GetLooks().GetCount(), 4u);
    EXPECT_TRUE(button->GetLooks().GetAt(0));
    EXPECT_FALSE(button->GetLooks().GetAt(2));
    EXPECT_TRUE(button->GetLooks().GetAt(3));
    // Only look 0 has weight, so the first look is the one shown after creation.
    EXPECT_EQ(button->GetLookWeights(), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(button->GetRect(), RectD(0, 0, 16, 40)) << "the default layout";
}

TEST_F(ControlCreation, ASkinChangeReappliesToTheLivingTree)
{
    const RCPtr<LControl> first = mForm->FindChildByName(u"first");
    const RCPtr<LControl> second = mForm->FindChildByName(u"second");
    EXPECT_FALSE(first->IsVisible());
    // Drains earlier invalidations, so the later check sees only what the reapply caused.
    mWindow->TakeInvalidated();
    // Disabled by code before the reapply, to check that the skin does not turn it back on.
    first->SetEnabled(false);

    // Only skin 1 is selected here; ReapplyDescriptor then matches living children by name.
    // "first" keeps its object, "second" is removed because the new skin lacks it, and "added" is
    // not created.
    mFactory->SetCurrentSkinIndex(1);
    ASSERT_EQ(mFactory->ReapplyDescriptor(mForm), 0);
    EXPECT_EQ(ChildNames(mForm.Get()), (std::vector<std::string>{"first"}))
        << "kept by name; new ones not made";
    EXPECT_EQ(mForm->FindChildByName(u"first").Get(), first.Get());
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_TRUE(first->IsVisible()) << "shown through SetVisible";
    EXPECT_FALSE(first->IsEnabled()) << "disabled by code stays disabled";
    EXPECT_FALSE(mWindow->TakeInvalidated().empty());
    // Skin 1 sizes the form at 320, yet as the root control it is laid out to the window's full
    // 400 x 300 client area.
    EXPECT_EQ(mForm->GetLayout()->Size(0).referenceKind, SizeToClient)
        << "a root control fills its window again";
    EXPECT_EQ(mForm->GetLayout()->Size(0).rel, 1.0f);
    EXPECT_EQ(mForm->GetRect(), RectD(0, 0, mWindow->mClientRect.width, mWindow->mClientRect.height));
}

// A control whose creation throws used to stay in its parent's list half built.
TEST_F(ControlCreation, AControlWhoseCreationFailsLeavesItsParent)
{
    // Test.Failing is registered in SetUp but appears in no skin, so the descriptor is built by
    // hand.
    const RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(u"Test.Failing", u"broken", nullptr));
    descriptor->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    const uint32_t before = mForm->GetChildCount();
    RCPtr<LControl> broken;
    // The exception passes out of CreateControl, and the child count must match the count taken
    // before.
    EXPECT_THROW(mFactory->CreateControl<LControl>(broken, descriptor, mForm), std::runtime_error);
    EXPECT_EQ(mForm->GetChildCount(), before);
    EXPECT_FALSE(mForm->FindChildByName(u"broken"));
}

TEST_F(ControlCreation, TooltipsComeFromTheSkinsTemplateAndLeaveAtTheNextTick)
{
    const RCPtr<LControl> second = mForm->FindChildByName(u"second");
    // Returns 0 yet creates nothing while the control has no tooltip text.
    EXPECT_EQ(second->ShowToolTip(true), 0);
    EXPECT_FALSE(second->FindChildByName(u"toolTip")) << "no tooltip text, no tooltip";
    second->SetToolTipText(u"Cutoff frequency");
    second->ShowToolTip(true);
    // The tip is built from the current skin's "toolTip" template as a child of the hovered
    // control, carrying its text.
    const RCPtr<LControl> tip = second->FindChildByName(u"toolTip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(Narrow(tip->GetText()), "Cutoff frequency");
    EXPECT_EQ(dynamic_cast<TestTip*>(tip.Get())->mShows, 1);
    // Hide queues the tip's removal. The second show must flush that queue before attaching a new
    // tip, or there would be two children.
    second->ShowToolTip(false);
    second->ShowToolTip(true);
    EXPECT_EQ(second->GetChildCount(), 1u) << "the queued removal runs before the new tooltip is attached";
    mWindow->Idle();
}

TEST_F(ControlCreation, WithoutTemplatesTheHooksDoNothing)
{
    // Only the index changes, so the tree built from skin 0 stays in place while template lookups
    // see skin 1, which has neither template.
    mFactory->SetCurrentSkinIndex(1);
    const RCPtr<LControl> second = mForm->FindChildByName(u"second");
    second->SetToolTipText(u"text");
    EXPECT_EQ(second->ShowToolTip(true), 0);
    EXPECT_EQ(second->GetChildCount(), 0u);
    const RCPtr<TestMenu> menu(new TestMenu());
    EXPECT_EQ(second->ShowContextMenu(menu), 0);
    EXPECT_EQ(second->GetChildCount(), 0u);
}

TEST_F(ControlCreation, ARightClickSendsItsNotificationThenOpensTheContextMenu)
{
    const RCPtr<LControl> second = mForm->FindChildByName(u"second");
    // Skins give every control looks; without a shown one a control's children are not hit.
    for (LControl* control : {mForm.Get(), second.Get()})
    {
        control->AddLook(nullptr);
        // Adds a null look and shows it as the last one, which is enough to make the children
        // hit-testable.
        control->ShowLook(control->GetLooks().GetCount() - 1);
    }
    const RCPtr<TestMenu> menu(new TestMenu());
    second->SetContextMenu(menu);
    const RCPtr<NotificationRecorder> recorder(new NotificationRecorder());
    recorder->Listen(second.Get(), {u"NID_RIGHT_CLICK"});
    // Button 4 is pressed and released at (55, 5), inside "second", which spans x 50 to 66 with
    // the default 16 x 40 size.
    mWindow->Press(4, PointI(55, 5));
    mWindow->Release(4, PointI(55, 5));
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"NID_RIGHT_CLICK"}));
    const RCPtr<LControl> popup = second->FindChildByName(u"contextMenu");
    ASSERT_TRUE(popup);
    EXPECT_EQ(dynamic_cast<TestPopup*>(popup.Get())->mMenu.Get(), menu.Get());
    EXPECT_FALSE(dynamic_cast<TestPopup*>(popup.Get())->mShownVisible) << "hidden until it places itself";
    // Detaches the recorder so it does not stay subscribed to "second" past the test.
    recorder->UnsubscribeAll();
}

TEST_F(ControlCreation, MenuCommandsBoundToKeysGetHandlersThatAMenuReplacementRemoves)
{
    const RCPtr<NotificationRecorder> queue(new NotificationRecorder());
    // The hot-key manager delivers the commands it fires to queue, which the test reads as a plain
    // notification list.
    mWindow->mHotKeys = RCPtr<LGlobalHotKeyManager>(new LGlobalHotKeyManager(queue));
    mWindow->mHotKeys->GetBindings().Bind(KeyCode::FromFields(0x21530000u, 0, 0), u"NID_SAVE_REQ");
    mWindow->mHotKeys->GetBindings().Bind(KeyCode::FromFields(0x214F0000u, 0, 0), u"NID_OPEN_REQ");
    const RCPtr<TestMenu> file(new TestMenu());
    file->mItems = {{u"NID_SAVE_REQ", nullptr}, {u"NID_UNBOUND_REQ", nullptr}};
    const RCPtr<TestMenu> menu(new TestMenu());
    // The top level holds a submenu with an empty id, containing one bound and one unbound
    // command, plus a bound command.
    menu->mItems = {{u"", file}, {u"NID_OPEN_REQ", nullptr}};

    const RCPtr<LControl> second = mForm->FindChildByName(u"second");
    const size_t before = second->GetNotificationHandler()->GetEntryCount();
    second->SetContextMenu(menu);
    // Two handlers are added, for NID_SAVE_REQ inside the submenu and for NID_OPEN_REQ; the
    // unbound command gets none.
    EXPECT_EQ(second->GetNotificationHandler()->GetEntryCount(), before + 2)
        << "bound commands, submenus too";
    DeliverNotification(RCPtr<LNotificationReceiver>(second.Get()), u"NID_SAVE_REQ");
    EXPECT_EQ(queue->Names(), (std::vector<std::string>{"NID_SAVE_REQ"})) << "as if its key had been pressed";
    // Replacing the menu with null removes exactly the handlers the earlier menu added.
    second->SetContextMenu(nullptr);
    EXPECT_EQ(second->GetNotificationHandler()->GetEntryCount(), before);
    EXPECT_EQ(second->UpdateMenuHotKeys(nullptr, true), E_INVALIDARG);
}

TEST_F(ControlCreation, ContextMenusFromTheStringTableAreOnePerKeyWithTheirOwnEntriesOnly)
{
    // The builder lambda captures nothing, so it reaches the record through a static; the static
    // outlives a run, so it is cleared first.
    static std::vector<MenuItemTexts> built;
    built.clear();
    SetMenuDescriptionBuilder(
        [](const MenuItemTexts& items) -> RCPtr<IMenuDescription>
        {
            built.push_back(items);
            return RCPtr<IMenuDescription>(new TestMenu());
        });
    const RCPtr<TestControl> menuBar = MakeControl(mForm.Get(), u"menuBar", 0, 0, 10, 10);
    const RCPtr<LStringTable> table(new LStringTable());
    table->SetString(u"CONTEXT_MENU1.01.NID_MENU_HELP_ABOUT_REQ", u"About|");
    table->SetString(u"CONTEXT_MENU0.06.NID_MENU_FILE_EXIT_REQ", u"Exit|Leave");
    // Keys read as menu name, order and command, with menus 0, 1 and 10. The entry key keeps
    // everything after the menu name's dot, e.g. "06.NID_MENU_FILE_EXIT_REQ".
    table->SetString(u"CONTEXT_MENU10.01.NID_MENU_TEN_REQ", u"Ten|");
    menuBar->UseStringTable(table);
    RCPtrArray<IMenuDescription> menus;
    EXPECT_EQ(menuBar->GetContextMenuDescriptors(menus), 1);
    ASSERT_EQ(menus.GetCount(), 3u);
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(Narrow(built[0][0].first), "06.NID_MENU_FILE_EXIT_REQ");
    EXPECT_EQ(Narrow(built[0][0].second), "Exit|Leave");
    // "CONTEXT_MENU1" is a prefix of "CONTEXT_MENU10", yet menu 1 must get only its own single
    // entry.
    EXPECT_EQ(built[1].size(), 1u) << "CONTEXT_MENU1 does not take the entries of CONTEXT_MENU10";
    EXPECT_EQ(Narrow(built[2][0].first), "01.NID_MENU_TEN_REQ");

    const RCPtr<LStringTable> single(new LStringTable());
    // Without a number there is one menu. Its entries come out in key order, 01 before 02,
    // although they were inserted the other way round.
    single->SetString(u"CONTEXT_MENU.02.NID_B", u"B|");
    single->SetString(u"CONTEXT_MENU.01.NID_A", u"A|");
    menuBar->UseStringTable(single);
    built.clear();
    // Cleared so the second call's result is not appended to the three menus from the first call.
    menus.Clear();
    menuBar->GetContextMenuDescriptors(menus);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(Narrow(built[0][0].first), "01.NID_A");
    EXPECT_EQ(Narrow(built[0][1].first), "02.NID_B");
}

} // namespace

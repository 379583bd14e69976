// The class pattern: the handler tables of a class chain, the creator's gate and its clean-up after a
// failure, and the library's registration with the framework.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/CheckedListBox/LCheckedListBox.h"
#include "OrbFramework/Controls/ComboMenu/LComboMenu.h"
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"
#include "OrbFramework/Controls/MenuItem/LMenuListBoxItem.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/CheckedComboBox/LCheckedComboBox.h"
#include "OrbFramework/Controls/ComboSlider/LComboSlider.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"
#include "OrbFramework/Controls/ControlClass/ControlLibrary.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/FileDropper/LFileDropper.h"
#include "OrbFramework/Controls/Knob/LKnob.h"
#include "OrbFramework/Controls/LevelMeter/LLevelMeter.h"
#include "OrbFramework/Controls/MultiColumnListBox/LMultiColumnListBox.h"
#include "OrbFramework/Controls/ProgressBar/LProgressBar.h"
#include "OrbFramework/Controls/ScrollBar/LScrollbar.h"
#include "OrbFramework/Controls/NumericUpDown/LNumericUpDown.h"
#include "OrbFramework/Controls/Slider/LSlider.h"
#include "OrbFramework/Controls/Splitter/LSplitterBase.h"
#include "OrbFramework/Controls/StatusBar/LStatusBar.h"
#include "OrbFramework/Controls/TabControl/LTabControl.h"
#include "OrbFramework/Controls/TextBox/LTextBox.h"
#include "OrbFramework/Controls/ToolTip/LToolTip.h"
#include "OrbFramework/Controls/TreeView/LTreeView.h"
#include "OrbFramework/Notification/LNotification.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <typeinfo>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A distributor of its own, to watch what its going away does to the tables.
class Sender : public LNotificationDistributor
{
protected:
    // The destructor is protected, so a Sender cannot live on the stack or be deleted directly;
    // the tests hold it in an RCPtr.
    ~Sender() override = default;
};

// Two levels of a class chain that both handle "NID_TEST_PING" from the parent and delivered directly.
class ChainBase : public LControlClass<ChainBase, LControl>
{
public:
    ChainBase(LControl* parent, const WString& name) : LControlClass<ChainBase, LControl>(parent, name) {}

    // LControl::Initialize runs first and its result is handed back; CreateClassHandler must
    // precede every AddHandler, since each one goes through mClassHandler.
    int32_t Initialize() override
    {
        const int32_t result = LControl::Initialize();
        CreateClassHandler();
        // A control without a parent gets only the direct entry below.
        if (LControl* parent = GetParent())
            mClassHandler->AddHandler(&ChainBase::OnPing, RCPtr<LNotificationDistributor>(parent),
                                      u"NID_TEST_PING");
        mClassHandler->AddDirectHandler(&ChainBase::OnPing, u"NID_TEST_PING");
        // The control is not finished yet: this must not reach any table.
        DeliverNotification(RCPtr<LNotificationReceiver>(this), u"NID_TEST_PING", nullptr);
        return result;
    }
    int32_t OnCreated() override
    {
        // Sent while creation is still under way; the first test expects the log to hold nothing
        // from it either.
        DeliverNotification(RCPtr<LNotificationReceiver>(this), u"NID_TEST_PING", nullptr);
        return S_OK;
    }
    // Adds a base-level entry for any sender; the result is the table's, S_OK or E_INVALIDARG for
    // a null sender, as AHandlerNeedsASender shows.
    int32_t Listen(LNotificationDistributor* sender)
    {
        return mClassHandler->AddHandler(&ChainBase::OnPing, RCPtr<LNotificationDistributor>(sender),
                                         u"NID_TEST_PING");
    }

    // The level that handled each ping, in order; the tests clear it between cases.
    std::vector<std::string> log;

private:
    // Answers 1, which, as the derived level's cases show, lets no further level of the chain run.
    int32_t OnPing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        log.push_back("base");
        return 1;
    }
};

class ChainDerived : public LControlClass<ChainDerived, ChainBase>
{
public:
    ChainDerived(LControl* parent, const WString& name) : LControlClass<ChainDerived, ChainBase>(parent, name)
    {
    }

    // ChainBase::Initialize runs first, so the base level's table is made and filled before this
    // level calls CreateClassHandler for a table of its own; the tests reach each one through
    // DerivedLevel:: or BaseLevel::.
    int32_t Initialize() override
    {
        const int32_t result = ChainBase::Initialize();
        CreateClassHandler();
        if (LControl* parent = GetParent())
            mClassHandler->AddHandler(&ChainDerived::OnPing, RCPtr<LNotificationDistributor>(parent),
                                      u"NID_TEST_PING");
        mClassHandler->AddDirectHandler(&ChainDerived::OnPing, u"NID_TEST_PING");
        return result;
    }
    // Adds an entry to the derived level's table only, leaving the base level without one for that
    // sender.
    int32_t ListenDerived(LNotificationDistributor* sender)
    {
        return mClassHandler->AddHandler(&ChainDerived::OnPing, RCPtr<LNotificationDistributor>(sender),
                                         u"NID_TEST_PING");
    }

    // What the derived OnPing answers: 0 lets the base level run as well, while 1 and -1 both stop
    // after the derived level.
    int32_t answer = 0;

private:
    int32_t OnPing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        log.push_back("derived");
        return answer;
    }
};

// A class whose Initialize cannot make a registration it needs: the failed-result exception.
class FailingControl : public LControlClass<FailingControl, LControl>
{
public:
    FailingControl(LControl* parent, const WString& name)
        : LControlClass<FailingControl, LControl>(parent, name)
    {
    }
    // The registration asks for an empty notification id and is marked required; the test expects
    // creation to throw with a message naming this method, so the return below is never relied on.
    int32_t Initialize() override
    {
        LControl::Initialize();
        CreateClassHandler();
        AddRequiredDirectHandler(&FailingControl::OnAnything, u"", ORB_THROW_SITE);
        return S_OK;
    }

private:
    int32_t OnAnything(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { return 1; }
};

using DerivedLevel = LControlClass<ChainDerived, ChainBase>;
using BaseLevel = LControlClass<ChainBase, LControl>;

// Only mainControl and its two Test.Chain controls are built at start; the descriptors after it
// are found by name and built by the tests, and the two combo descriptors carry a listBox child.
const std::string kSkin = UiSkinDocument(R"(
<SubControl Class="Fixture.Panel" Name="mainControl" XSizeAbs="200" YSizeAbs="100">
  <Skin Name="main" LookList="Fixture.Back"/>
  <SubControl Class="Test.Chain" Name="first" XSizeAbs="50" YSizeAbs="20"/>
  <SubControl Class="Test.Chain" Name="second" YPositionAbs="30" XSizeAbs="50" YSizeAbs="20"/>
</SubControl>
<SubControl Class="Test.Failing" Name="failing" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.Button" Name="button" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ScrollBar" Name="bar" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ToolTip" Name="toolTip" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.Knob" Name="knob" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.FileDropper" Name="dropper" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.StatusBar" Name="status" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.SplitterH" Name="splitterH" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.SplitterV" Name="splitterV" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.LevelMeter" Name="meter" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ProgressBar" Name="progress" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.TabControl" Name="tabs" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ComboSlider" Name="comboSlider" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.OverlayButton" Name="overlay" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ListBox" Name="list" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.listboxNoScroll" Name="listNoScroll" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ListBoxItem" Name="row" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.CheckedListBox" Name="checkedList" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.CheckedListBoxItem" Name="checkedRow" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ListBoxWithIcons" Name="iconList" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ComboBox" Name="combo" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ComboTextBox" Name="comboText" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.PopupMenu" Name="popup" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.MenuItem" Name="menuRow" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.ComboMenu" Name="comboMenu" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.MainMenu" Name="menuBar" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.listbox2ColumnSortable" Name="table" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.CheckedComboBox" Name="checkedCombo" XSizeAbs="10" YSizeAbs="10">
  <SubControl Class="Framework.CheckedListBox" Name="listBox" XSizeAbs="10" YSizeAbs="10"/>
</SubControl>
<SubControl Class="Framework.ComboBoxWithIcons" Name="iconCombo" XSizeAbs="10" YSizeAbs="10">
  <SubControl Class="Framework.CheckedListBox" Name="listBox" XSizeAbs="10" YSizeAbs="10"/>
</SubControl>
<SubControl Class="Framework.TreeView" Name="tree" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.TreeViewItem" Name="treeRow" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.Slider" Name="slider" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.TextBox" Name="textBox" XSizeAbs="10" YSizeAbs="10"/>
<SubControl Class="Framework.NumericUpDown" Name="numeric" XSizeAbs="10" YSizeAbs="10"/>)");

class ControlClassTest : public UiTest
{
protected:
    void SetUp() override
    {
        // The test classes are registered before Start, which builds the two Test.Chain controls
        // from the skin.
        ui.AddClass(u"Test.Chain", &CreateFrameworkControl<ChainDerived>);
        ui.AddClass(u"Test.Failing", &CreateFrameworkControl<FailingControl>);
        ASSERT_TRUE(ui.Start(kSkin));
        first = ui.FindAs<ChainDerived>("first");
        second = ui.FindAs<ChainDerived>("second");
        ASSERT_TRUE(first && second);
    }

    // The root is the parent both chain controls registered as a sender, so this reaches both
    // levels of both controls.
    void PingFromRoot() { ui.Root()->DistributeNotification(u"NID_TEST_PING"); }

    RCPtr<ChainDerived> first;
    RCPtr<ChainDerived> second;
};

TEST_F(ControlClassTest, TheDerivedClassAnswersFirstAndItsZeroLetsTheBaseClassRun)
{
    // Nothing sent while Initialize and OnCreated ran reached a table.
    EXPECT_TRUE(first->log.empty());
    EXPECT_TRUE(first->IsCreated());
    struct Case
    {
        int32_t answer;
        std::vector<std::string> expected;
    };
    // Answer 0 gives "derived" then "base"; 1 and -1 both give only "derived", so any nonzero
    // answer ends the chain.
    for (const Case& c : {Case{0, {"derived", "base"}}, Case{1, {"derived"}}, Case{-1, {"derived"}}})
    {
        first->log.clear();
        first->answer = c.answer;
        PingFromRoot();
        EXPECT_EQ(first->log, c.expected) << "answer " << c.answer;
        // The same chain for a notification handed over without a sender.
        first->log.clear();
        // A null sender reaches the direct entries, which keep the same order and stop on the same
        // answers.
        DeliverNotification(RCPtr<LNotificationReceiver>(first.Get()), u"NID_TEST_PING", nullptr);
        EXPECT_EQ(first->log, c.expected) << "direct, answer " << c.answer;
    }
}

TEST_F(ControlClassTest, TwoControlsOfOneClassHaveTablesOfTheirOwn)
{
    // Each control made its own table in Initialize, so an entry added to one is not seen by the
    // other.
    ASSERT_NE(first->DerivedLevel::GetClassHandler().Get(), second->DerivedLevel::GetClassHandler().Get());
    RCPtr<Sender> sender(new Sender());
    EXPECT_EQ(first->ListenDerived(sender.Get()), S_OK);
    first->answer = 1;
    second->answer = 1;
    // Only first's derived table has an entry for this sender, so first logs once and second logs
    // nothing.
    sender->Distribute(LNotification::Create(u"NID_TEST_PING"));
    EXPECT_THAT(first->log, ElementsAre("derived"));
    EXPECT_TRUE(second->log.empty());
}

TEST_F(ControlClassTest, ASenderThatGoesAwayLeavesNoEntryInAnyTableOfTheChain)
{
    RCPtr<Sender> sender(new Sender());
    ASSERT_EQ(first->Listen(sender.Get()), S_OK);
    ASSERT_EQ(first->ListenDerived(sender.Get()), S_OK);
    const auto& derivedTable = first->DerivedLevel::GetClassHandler();
    const auto& baseTable = first->BaseLevel::GetClassHandler();
    const RCPtr<LNotificationDistributor> asSender(sender.Get());
    ASSERT_TRUE(derivedTable->HasHandler(asSender, u"NID_TEST_PING"));
    ASSERT_TRUE(baseTable->HasHandler(asSender, u"NID_TEST_PING"));
    // Detaching the sender's clients removes its entries from both levels' tables of the chain.
    sender->DetachAllClients();
    EXPECT_FALSE(derivedTable->HasHandler(asSender, u"NID_TEST_PING"));
    EXPECT_FALSE(baseTable->HasHandler(asSender, u"NID_TEST_PING"));
    // The parent's entries are untouched.
    EXPECT_TRUE(derivedTable->HasHandler(RCPtr<LNotificationDistributor>(ui.Root().Get()), u"NID_TEST_PING"));
}

TEST_F(ControlClassTest, AHandlerNeedsASender)
{
    // A null sender is refused with E_INVALIDARG and leaves no entry behind.
    EXPECT_EQ(first->Listen(nullptr), E_INVALIDARG);
    EXPECT_FALSE(first->BaseLevel::GetClassHandler()->HasHandler(nullptr, u"NID_UNUSED"));
}

TEST_F(ControlClassTest, AFailedRegistrationThrowsAndLeavesNoHalfBuiltChild)
{
    const RCPtr<LControlDescriptor> descriptor = ui.Factory().FindSubControlDescriptor(u"failing");
    ASSERT_TRUE(descriptor);
    // The child count is taken before the attempt, to show afterwards that nothing was added.
    const uint32_t children = ui.Root()->GetChildCount();
    RCPtr<LControl> made;
    try
    {
        // The exception leaves CreateControl, so the FAIL below is reached only if nothing was
        // thrown.
        ui.Factory().CreateControl(made, descriptor, ui.Root());
        FAIL() << "no exception";
    }
    catch (const std::exception& failure)
    {
        EXPECT_THAT(failure.what(), StartsWith("Failed Result : OrbRESULT = 80004005 : "));
        EXPECT_THAT(failure.what(), HasSubstr("FailingControl::Initialize"));
    }
    // After the throw the out-parameter stays empty and the root has neither a new child nor one
    // named "failing".
    EXPECT_FALSE(made);
    EXPECT_EQ(ui.Root()->GetChildCount(), children);
    EXPECT_FALSE(ui.Root()->FindChildByName(u"failing"));
}

// A parent that already has a child of the descriptor's name refuses the new control: the creator
// builds nothing and hands out no control, and the child of that name stays the one it was.
TEST_F(ControlClassTest, ACreatorWhoseParentRefusesTheNameMakesNoControl)
{
    const RCPtr<LControlDescriptor> descriptor = ui.Factory().FindSubControlDescriptor(u"meter");
    ASSERT_TRUE(descriptor);
    RCPtr<LControl> made;
    // The first control of this name is made and becomes a child of the root.
    ui.Factory().CreateControl(made, descriptor, ui.Root());
    ASSERT_TRUE(made);
    const uint32_t children = ui.Root()->GetChildCount();
    RCPtr<LControl> twin;
    ::testing::internal::CaptureStderr();
    ui.Factory().CreateControl(twin, descriptor, ui.Root());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(twin);
    EXPECT_NE(said.find("meter"), std::string::npos) << said;
    EXPECT_EQ(ui.Root()->GetChildCount(), children);
    // The root's child named "meter" is still the first control, not a newcomer.
    EXPECT_EQ(ui.Root()->FindChildByName(u"meter").Get(), made.Get());
    // Takes the first control off the root again.
    made->SetParent(nullptr);
}

TEST_F(ControlClassTest, EveryLibraryNameCreatesItsClassThroughTheFactory)
{
    struct Case
    {
        const char16_t* className;
        const char16_t* descriptor;
        const std::type_info& type;
    };
    // Each case gives a class name, the descriptor that uses it in the skin and the type it must
    // build; several names share a type, as ListBox and listboxNoScroll both build an LListBox.
    const Case cases[] = {
        {u"Framework.Button", u"button", typeid(LButton)},
        {u"Framework.OverlayButton", u"overlay", typeid(LListBoxItem)},
        {u"Framework.ListBox", u"list", typeid(LListBox)},
        {u"Framework.listboxNoScroll", u"listNoScroll", typeid(LListBox)},
        {u"Framework.ListBoxItem", u"row", typeid(LListBoxItem)},
        {u"Framework.CheckedListBox", u"checkedList", typeid(LCheckedListBox)},
        {u"Framework.CheckedListBoxItem", u"checkedRow", typeid(LCheckedListBoxItem)},
        {u"Framework.ListBoxWithIcons", u"iconList", typeid(LCheckedListBox)},
        {u"Framework.listbox2ColumnSortable", u"table", typeid(LMultiColumnListBox)},
        {u"Framework.ScrollBar", u"bar", typeid(LScrollbar)},
        {u"Framework.ComboBox", u"combo", typeid(LComboBox)},
        {u"Framework.ComboTextBox", u"comboText", typeid(LComboBox)},
        {u"Framework.CheckedComboBox", u"checkedCombo", typeid(LCheckedComboBox)},
        {u"Framework.ComboBoxWithIcons", u"iconCombo", typeid(LCheckedComboBox)},
        {u"Framework.ComboSlider", u"comboSlider", typeid(LComboSlider)},
        {u"Framework.Slider", u"slider", typeid(LSlider)},
        {u"Framework.Knob", u"knob", typeid(LKnob)},
        {u"Framework.TabControl", u"tabs", typeid(LTabControl)},
        {u"Framework.TextBox", u"textBox", typeid(LTextBox)},
        {u"Framework.NumericUpDown", u"numeric", typeid(LNumericUpDown)},
        {u"Framework.ToolTip", u"toolTip", typeid(LToolTip)},
        {u"Framework.PopupMenu", u"popup", typeid(LPopupMenu)},
        {u"Framework.MenuItem", u"menuRow", typeid(LMenuListBoxItem)},
        {u"Framework.ComboMenu", u"comboMenu", typeid(LComboMenu)},
        {u"Framework.MainMenu", u"menuBar", typeid(LMainMenu)},
        {u"Framework.FileDropper", u"dropper", typeid(LFileDropper)},
        {u"Framework.StatusBar", u"status", typeid(LStatusBar)},
        {u"Framework.SplitterH", u"splitterH", typeid(LSplitterH)},
        {u"Framework.SplitterV", u"splitterV", typeid(LSplitterV)},
        {u"Framework.LevelMeter", u"meter", typeid(LLevelMeter)},
        {u"Framework.ProgressBar", u"progress", typeid(LProgressBar)},
        {u"Framework.TreeView", u"tree", typeid(LTreeView)},
        {u"Framework.TreeViewItem", u"treeRow", typeid(LTreeViewItem)},
    };
    std::vector<WString> expected;
    for (const Case& c : cases)
    {
        expected.emplace_back(c.className);
        ControlCreateFunction create = nullptr;
        EXPECT_EQ(ui.Factory().GetControlCreateFunction(c.className, create), S_OK);
        // The function the factory holds for a name must be the framework's own creator for that
        // name.
        EXPECT_EQ(create, GetFrameworkControlCreator(c.className));
        RCPtr<LControl> made;
        ui.Factory().CreateControl(made, ui.Factory().FindSubControlDescriptor(c.descriptor), ui.Root());
        ASSERT_TRUE(made);
        // typeid on the dereferenced control gives its dynamic type, so a subclass would not
        // match.
        EXPECT_EQ(typeid(*made.Get()), c.type);
        EXPECT_TRUE(made->IsCreated());
        // Each made control is taken off the root before the next case.
        made->SetParent(nullptr);
    }
    // Other classes of the library come between these; the order is the framework's.
    const std::vector<WString> names = GetControlLibraryClassNames();
    // Each search starts at the last match, so the expected names must appear in the order of the
    // cases, with other names allowed between; once one is missing, next is at the end and every
    // later name fails as well.
    auto next = names.begin();
    for (const WString& name : expected)
    {
        next = std::find(next, names.end(), name);
        EXPECT_NE(next, names.end()) << name.ToUTF8().GetData() << " missing or out of order";
    }
}

// A fixture of its own with an application table and a framework table: the application's text
// wins where both have the id, the framework's fills the gaps, and an id in neither gives an empty
// text.
TEST(ControlLibraryStrings, ApplicationTextsFallBackToTheFrameworkTable)
{
    UiFixture ui;
    const std::string strings = UiStringsDocument(
        UiStringTable("|UiFixture", {{"APP_ONLY", "from the application"}, {"BOTH", "application wins"}}) +
        UiStringTable("Framework", {{"BOTH", "framework"}, {"EDIT_CUT", "Cut"}}));
    ASSERT_TRUE(
        ui.Start(UiSkinDocument(R"(<SubControl Class="Fixture.Panel" Name="mainControl"/>)"), strings));
    struct Case
    {
        const char16_t* id;
        const char16_t* text;
    };
    for (const Case& c : {Case{u"APP_ONLY", u"from the application"}, Case{u"BOTH", u"application wins"},
                          Case{u"EDIT_CUT", u"Cut"}, Case{u"MISSING", u""}})
        EXPECT_EQ(GetApplicationString(c.id).ToUTF8(), WString(c.text).ToUTF8())
            << WString(c.id).ToUTF8().GetData();
}

} // namespace
} // namespace OrbTest

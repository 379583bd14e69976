// The tab control: the first tab in tab order selected at creation, a click on a tab showing its page
// alone, unknown names and tabs without pages, a new skin keeping the selection, and a control that
// lacks its holders.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Controls/TabControl/LTabControl.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// A 50 by 20 button at x in the button holder; the calls below space them 55 apart, so the four
// tabs never overlap.
std::string Tab(const std::string& name, int x)
{
    return SubControl("Framework.Button", name, x, 0, 50, 20, "Fixture.Button");
}

// Every page fills the same 200 by 100 area of the page holder, so only their visibility tells
// them apart.
std::string Page(const std::string& name)
{
    return SubControl("Fixture.Panel", name, 0, 0, 200, 100, "Fixture.Panel");
}

// Four tabs, three pages: "d" has none.
const std::string kSkin = UiSkinDocument(
    MainControl(300, 160,
                SubControl("Framework.TabControl", "tabs", 10, 10, 220, 130, "Fixture.Back",
                           SubControl("Framework.Panel", "buttonHolder", 0, 0, 220, 20, "Fixture.Back",
                                      Tab("a", 0) + Tab("b", 55) + Tab("c", 110) + Tab("d", 165)) +
                               SubControl("Framework.Panel", "pageHolder", 0, 25, 200, 100, "Fixture.Back",
                                          Page("page0") + Page("page1") + Page("page2")))));

class TabControlTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 160);
        ASSERT_TRUE(ui.Start(kSkin));
        tabs = ui.FindAs<LTabControl>("tabs");
        ASSERT_TRUE(tabs);
    }

    // Which pages are visible, as "page0 page1 ..." of the shown ones.
    std::string ShownPages()
    {
        // The visible page names joined by single spaces, or an empty string when no page is
        // shown.
        std::string shown;
        for (const char* page : {"page0", "page1", "page2"})
            if (ui.Find(std::string("tabs/pageHolder/") + page)->IsVisible())
                shown += (shown.empty() ? "" : " ") + std::string(page);
        return shown;
    }

    RCPtr<LTabControl> tabs;
};

TEST_F(TabControlTest, TheFirstTabIsSelectedAtCreation)
{
    EXPECT_EQ(tabs->GetTabCount(), 4);
    // The first tab "a" is selected and page0 is its page: tabs and pages pair up by their order
    // in the holders.
    EXPECT_EQ(tabs->GetSelectedTabName(), WString(u"a"));
    EXPECT_EQ(tabs->GetSelectedTabIndex(), 0);
    EXPECT_EQ(ShownPages(), "page0");
    // Tab "c", the third button, maps to page2, the third page.
    EXPECT_EQ(tabs->GetPage(u"c"), ui.Find("tabs/pageHolder/page2"));
    EXPECT_EQ(tabs->GetTabAt(1), ui.Find("tabs/buttonHolder/b"));
    // Index 4 is past the three pages and "zz" names no tab; both lookups give null.
    EXPECT_FALSE(tabs->GetPageAt(4));
    EXPECT_FALSE(tabs->GetTab(u"zz"));
}

TEST_F(TabControlTest, AClickOnATabShowsItsPageAloneAndSaysSo)
{
    // Recording starts before the clicks so that every entry belongs to this loop.
    const auto selected = ui.Record("tabs", {u"NID_TAB_SELECTED"});
    struct Case
    {
        const char* tab;
        const char* shown;
        const char* page;
    };
    // The second click on "c" repeats a selection; "d" has no page, so nothing is shown and the
    // notification's parameter is null.
    for (const Case& c : {Case{"b", "page1", "page1"}, Case{"c", "page2", "page2"},
                          Case{"c", "page2", "page2"}, Case{"d", "", nullptr}, Case{"a", "page0", "page0"}})
    {
        ui.Click(std::string("tabs/buttonHolder/") + c.tab);
        EXPECT_EQ(ShownPages(), c.shown) << c.tab;
        ASSERT_FALSE(selected->GetEntries().empty());
        const RCPtr<LControl> expected = c.page ? ui.Find(std::string("tabs/pageHolder/") + c.page) : nullptr;
        EXPECT_EQ(selected->GetEntries().back().parameter.Get(),
                  static_cast<LRefCountedObject*>(expected.Get()))
            << c.tab;
    }
    // Five notifications for five clicks: selecting the tab already selected is announced again.
    EXPECT_EQ(selected->Count("NID_TAB_SELECTED"), 5u);
}

TEST_F(TabControlTest, AnUnknownNameHidesEveryPageAndStaysSelected)
{
    // An unknown name is accepted: SelectTab returns S_OK, keeps "zz" as the selected name, and
    // reports index -1 and no page.
    EXPECT_EQ(tabs->SelectTab(u"zz"), S_OK);
    EXPECT_EQ(ShownPages(), "");
    EXPECT_EQ(tabs->GetSelectedTabName(), WString(u"zz"));
    EXPECT_EQ(tabs->GetSelectedTabIndex(), -1);
    EXPECT_FALSE(tabs->GetSelectedPage());
    EXPECT_EQ(tabs->SelectTabAt(2), S_OK);
    EXPECT_EQ(ShownPages(), "page2");
    // Indices outside 0 to 3 fail.
    EXPECT_EQ(tabs->SelectTabAt(4), E_FAIL);
    EXPECT_EQ(tabs->SelectTabAt(-1), E_FAIL);
}

TEST_F(TabControlTest, ANewSkinShowsTheTabSelectedBefore)
{
    tabs->SelectTab(u"b");
    const auto selected = ui.Record("tabs", {u"NID_TAB_SELECTED"});
    // Reapplying the control's own descriptor announces the selection once and shows page1 again,
    // not the first tab.
    tabs->ApplyDescriptor(tabs->GetDescriptor());
    EXPECT_EQ(selected->Count("NID_TAB_SELECTED"), 1u);
    EXPECT_EQ(ShownPages(), "page1");
}

TEST_F(TabControlTest, AControlWithoutItsHoldersFailsToInitialize)
{
    // Built directly with no children, the control has neither buttonHolder nor pageHolder, so
    // Initialize fails and every lookup answers empty.
    const RCPtr<LTabControl> bare(new LTabControl(ui.Root().Get(), u"bare"));
    EXPECT_EQ(bare->Initialize(), E_FAIL);
    EXPECT_EQ(bare->SelectTab(u"a"), E_FAIL);
    EXPECT_EQ(bare->GetTabCount(), 0);
    EXPECT_EQ(bare->GetTabIndex(u"a"), -1);
    // Detaches the bare control from the fixture's root before the test ends.
    bare->SetParent(nullptr);
}

} // namespace
} // namespace OrbTest

// The menu bar's labels and menus from its string table: label numbers that are negative, absurd or
// no number at all are left out, and label n pairs with group n also past ten menus.
#include "OrbFramework/Controls/MainMenu/MenuBarTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Orb;

std::string Utf8(const WString& text)
{
    // Converts to UTF-8 so results compare against plain std::string expectations.
    return text.ToUTF8().GetData();
}

RCPtr<LStringTable> Table(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries)
{
    // Table fills a new LStringTable with the pairs in list order.
    RCPtr<LStringTable> table(new LStringTable());
    for (const auto& [id, text] : entries)
        table->SetString(id, text);
    return table;
}

TEST(MenuBarTable, LabelsTakeTheirNumbersAndLeaveOutWhatIsNoSmallNumber)
{
    struct Case
    {
        const char* what;
        std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries;
        std::vector<std::string> labels;
    };
    // Each case gives the table entries and the labels ReadMenuLabels should return. Labels 00 and
    // 02 give three places, with place 1 empty. "0" and "00" read as the same number. A label with
    // no number at all still yields one empty place. Label 255 gives 256 places with only the last
    // filled, while 99999999 is dropped. A table with no MENU_LABEL key gives an empty list.
    const Case cases[] = {
        {"two in order", {{u"MENU_LABEL.00", u"File"}, {u"MENU_LABEL.01", u"Help"}}, {"File", "Help"}},
        {"a gap stays empty",
         {{u"MENU_LABEL.00", u"File"}, {u"MENU_LABEL.02", u"Help"}},
         {"File", "", "Help"}},
        // The list has a place per entry; an entry left out keeps its place empty.
        {"negative", {{u"MENU_LABEL.-1", u"Bad"}, {u"MENU_LABEL.0", u"File"}}, {"File", ""}},
        {"absurd", {{u"MENU_LABEL.0", u"File"}, {u"MENU_LABEL.99999999", u"Bad"}}, {"File", ""}},
        {"not a number", {{u"MENU_LABEL.x", u"Bad"}}, {""}},
        {"the largest number taken",
         {{u"MENU_LABEL.255", u"Last"}},
         []
         {
             std::vector<std::string> v(256);
             v[255] = "Last";
             return v;
         }()},
        {"no labels", {{u"OTHER", u"x"}}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> labels;
        // ReadMenuLabels returns WStrings by position, and they are compared as UTF-8.
        for (const WString& label : ReadMenuLabels(*Table(c.entries)))
            labels.push_back(Utf8(label));
        EXPECT_EQ(labels, c.labels) << c.what;
    }
}

TEST(MenuBarTable, GroupsComeInTheOrderOfTheirNumbersSoTheyPairWithTheirLabelsPastTen)
{
    RCPtr<LStringTable> table(new LStringTable());
    // Twelve groups and twelve labels, numbered 0 to 11. If groups were ordered as text,
    // CONTEXT_MENU10 and CONTEXT_MENU11 would come before CONTEXT_MENU2, and from index 2 on, menu
    // n would no longer meet label n.
    for (int n = 0; n < 12; ++n)
    {
        const std::string group = "CONTEXT_MENU" + std::to_string(n) + ".00.NID_ITEM_" + std::to_string(n);
        table->SetString(WString(group.c_str()).GetData(), WString(("Item " + std::to_string(n)).c_str()));
        const std::string label = "MENU_LABEL." + std::to_string(n);
        table->SetString(WString(label.c_str()).GetData(), WString(("Menu " + std::to_string(n)).c_str()));
    }
    const std::vector<RCPtr<LMenuDescriptor>> menus = ReadBarMenus(*table);
    const std::vector<WString> labels = ReadMenuLabels(*table);
    ASSERT_EQ(menus.size(), 12u);
    ASSERT_EQ(labels.size(), 12u);
    for (size_t n = 0; n < menus.size(); ++n)
    {
        ASSERT_EQ(menus[n]->GetItemCount(), 1u) << n;
        // Menu n must hold the item of group n, and label n must be "Menu n", for every n up to
        // 11.
        EXPECT_EQ(Utf8(menus[n]->GetNotificationId(0)), "NID_ITEM_" + std::to_string(n));
        EXPECT_EQ(Utf8(labels[n]), "Menu " + std::to_string(n));
    }
}

TEST(MenuBarTable, TheSingleMenuFormWinsAndGroupsKeepTheirOwnEntries)
{
    // When both the plain CONTEXT_MENU form and a numbered group are present, ReadBarMenus returns
    // only the single plain menu. The grouped entry is ignored.
    const RCPtr<LStringTable> single =
        Table({{u"CONTEXT_MENU.00.NID_ONE", u"One"}, {u"CONTEXT_MENU0.00.NID_GROUPED", u"Grouped"}});
    const std::vector<RCPtr<LMenuDescriptor>> one = ReadBarMenus(*single);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Utf8(one[0]->GetNotificationId(0)), "NID_ONE");

    // "CONTEXT_MENU1" does not take in the entries of "CONTEXT_MENU10".
    const RCPtr<LStringTable> grouped = Table({{u"CONTEXT_MENU1.00.NID_A", u"A"},
                                               {u"CONTEXT_MENU10.00.NID_B", u"B"},
                                               {u"CONTEXT_MENUX.00.NID_C", u"C"}});
    // Group 1 and group 10 stay separate, each with its own single entry. CONTEXT_MENUX has no
    // number but still forms a menu of its own, placed last.
    const std::vector<RCPtr<LMenuDescriptor>> menus = ReadBarMenus(*grouped);
    ASSERT_EQ(menus.size(), 3u);
    const char* expected[] = {"NID_A", "NID_B", "NID_C"};
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_EQ(menus[i]->GetItemCount(), 1u) << i;
        EXPECT_EQ(Utf8(menus[i]->GetNotificationId(0)), expected[i]);
    }
}

} // namespace

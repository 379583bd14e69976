/*
 * Tests the string table: look-ups are exact and case sensitive, and SetString adds, replaces or
 * refuses an ID. Prefix, key and all-strings queries return their pairs sorted by ID.
 */
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"

#include "OrbFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orb
{
namespace
{

// Collects the IDs of the pairs, in the order given, as UTF-8.
std::vector<std::string> Ids(const Array<StringPair>& pairs)
{
    std::vector<std::string> ids;
    for (uint32_t i = 0; i < pairs.GetCount(); ++i)
        ids.push_back(pairs.GetAt(i).first.ToUTF8().GetData());
    return ids;
}

RCPtr<LStringTable> MenuTable()
{
    RCPtr<LStringTable> table(new LStringTable);
    // Some IDs share their first letters ("CONTEXT_MENU1" and "CONTEXT_MENU10"), one differs from
    // the others only in case, and one ends in a dot.
    for (const char16_t* id : {u"ITEM.01", u"ITEM.00", u"ITEM", u"ITEM.", u"LABEL", u"CONTEXT_MENU1.01.NID_A",
                               u"CONTEXT_MENU10.01.NID_B", u"CONTEXT_MENU1", u"item.02"})
        table->SetString(id, WString(u"x"));
    return table;
}

TEST(LStringTable, LookupIsExactAndCaseSensitive)
{
    RCPtr<LStringTable> table(new LStringTable);
    EXPECT_EQ(table->SetString(u"LABEL", WString(u"Pads")), 0);
    WString text(u"unchanged");
    EXPECT_FALSE(table->GetString(u"label", text));
    EXPECT_FALSE(table->GetString(u"LABEL ", text));
    EXPECT_FALSE(table->GetString(nullptr, text));
    EXPECT_EQ(text, u"unchanged");
    EXPECT_TRUE(table->GetString(u"LABEL", text));
    EXPECT_EQ(text, u"Pads");
}

TEST(LStringTable, SetStringAddsReplacesOrRefuses)
{
    RCPtr<LStringTable> table(new LStringTable);
    EXPECT_EQ(table->SetString(u"A", WString(u"1")), 0);
    // SetString returns 0 for a new ID and 1 when it replaces a value. Empty and null IDs are
    // refused with E_INVALIDARG and nothing is added.
    EXPECT_EQ(table->SetString(u"A", WString(u"2")), 1);
    EXPECT_EQ(table->SetString(u"", WString(u"3")), E_INVALIDARG);
    EXPECT_EQ(table->SetString(nullptr, WString(u"3")), E_INVALIDARG);
    EXPECT_EQ(table->GetCount(), 1u);
    WString text;
    ASSERT_TRUE(table->GetString(u"A", text));
    EXPECT_EQ(text, u"2");
}

TEST(LStringTable, PrefixQueriesReturnMatchingIdsInOrder)
{
    const RCPtr<LStringTable> table = MenuTable();
    Array<StringPair> pairs;
    // This stale entry shows that each query replaces the array's contents instead of appending to
    // them.
    pairs.Append(StringPair{WString(u"stale"), WString()});
    struct Case
    {
        const char16_t* prefix;
        std::vector<std::string> ids;
    };
    // Results are sorted with upper case before lower case, so "item.02" comes last.
    // "CONTEXT_MENU1" comes before "CONTEXT_MENU1.01.NID_A". An empty prefix gives all nine IDs.
    const Case cases[] = {
        {u"ITEM.", {"ITEM.", "ITEM.00", "ITEM.01"}},
        {u"CONTEXT_MENU1", {"CONTEXT_MENU1", "CONTEXT_MENU1.01.NID_A", "CONTEXT_MENU10.01.NID_B"}},
        {u"ZZZ", {}},
        {u"",
         {"CONTEXT_MENU1", "CONTEXT_MENU1.01.NID_A", "CONTEXT_MENU10.01.NID_B", "ITEM", "ITEM.", "ITEM.00",
          "ITEM.01", "LABEL", "item.02"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(table->GetStringsWithPrefix(WString(c.prefix), pairs), 0);
        EXPECT_EQ(Ids(pairs), c.ids) << WString(c.prefix).ToUTF8().GetData();
    }
    EXPECT_EQ(table->GetAllStrings(pairs), 0);
    EXPECT_EQ(Ids(pairs).size(), 9u);
}

TEST(LStringTable, KeyQueryDoesNotTakeInLongerKeys)
{
    Array<StringPair> pairs;
    // A key query returns the IDs below that key. It leaves out the bare key itself and any longer
    // key that merely starts with it, such as "CONTEXT_MENU10".
    EXPECT_EQ(MenuTable()->GetStringsOfKey(WString(u"CONTEXT_MENU1"), pairs), 0);
    EXPECT_EQ(Ids(pairs), std::vector<std::string>{"CONTEXT_MENU1.01.NID_A"});
    MenuTable()->GetStringsOfKey(WString(u"CONTEXT_MENU10"), pairs);
    EXPECT_EQ(Ids(pairs), std::vector<std::string>{"CONTEXT_MENU10.01.NID_B"});
}

} // namespace
} // namespace Orb

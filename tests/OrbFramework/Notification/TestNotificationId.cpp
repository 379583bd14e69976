/*
 * Tests InternNID, which maps each distinct name text to one stable pointer, and GetNIDName, which
 * maps such a pointer back to its name. The id is the table's own copy of the text, so lookups go
 * by content while a caller's buffer may change or disappear. The global table holds each name
 * once, in interning order, and is read under GetNIDTableLock. Ids must stay valid while the table
 * grows.
 */
#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/Utilities/Storage/StringArray.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Orb::GetNIDName;
using Orb::InternNID;

TEST(NotificationId, NullAndEmptyNamesGiveNoId)
{
    EXPECT_EQ(InternNID(nullptr), nullptr);
    EXPECT_EQ(InternNID(u""), nullptr);
}

TEST(NotificationId, EqualTextsGiveOneIdAndAnIdGivesItself)
{
    const char16_t* first = InternNID(u"NID_TEST_INTERN");
    ASSERT_NE(first, nullptr);
    // A text of its own, equal to the first.
    std::u16string copy = u"NID_TEST_INTERN";
    EXPECT_EQ(InternNID(copy.c_str()), first);
    // Interning an id itself returns the same id.
    EXPECT_EQ(InternNID(first), first);
    // The id is the interned text itself, not the caller's storage.
    EXPECT_NE(first, copy.c_str());
    EXPECT_EQ(std::u16string(first), copy);
}

TEST(NotificationId, ANameBufferReusedForAnotherTextGivesThatTextsId)
{
    // The same memory asked for twice in a row, first with one text and then with another.
    char16_t buffer[] = u"NID_TEST_REUSED_A";
    const char16_t* first = InternNID(buffer);
    // Index 16 is the final letter, so the same address now holds different text; the lookup must
    // go by content, not by address.
    buffer[16] = u'B';
    const char16_t* second = InternNID(buffer);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::u16string(first), u"NID_TEST_REUSED_A");
    EXPECT_EQ(std::u16string(second), u"NID_TEST_REUSED_B");
    EXPECT_EQ(InternNID(u"NID_TEST_REUSED_B"), second);
    buffer[16] = u'A';
    EXPECT_EQ(InternNID(buffer), first);
}

TEST(NotificationId, TextsAreComparedCaseSensitively)
{
    EXPECT_NE(InternNID(u"nid_test_case"), InternNID(u"NID_TEST_CASE"));
    EXPECT_NE(InternNID(u"NID_TEST_CASE"), InternNID(u"NID_TEST_CASE_"));
}

TEST(NotificationId, NameOfAnIdIsFoundByAddressOnly)
{
    const char16_t* id = InternNID(u"NID_TEST_NAME");
    EXPECT_TRUE(GetNIDName(id) == u"NID_TEST_NAME");
    // The same text elsewhere in memory is not an id.
    const std::u16string elsewhere = u"NID_TEST_NAME";
    // Only the interned pointer is recognised; equal text at another address gives an empty name.
    EXPECT_TRUE(GetNIDName(elsewhere.c_str()).IsEmpty());
    EXPECT_TRUE(GetNIDName(nullptr).IsEmpty());
}

TEST(NotificationId, TableKeepsEveryNameOnceInOrderOfInterning)
{
    const char16_t* a = InternNID(u"NID_TEST_TABLE_A");
    const char16_t* b = InternNID(u"NID_TEST_TABLE_B");
    // Interning A again must not add a second entry.
    InternNID(u"NID_TEST_TABLE_A");
    // The table is walked only while holding its lock.
    Orb::MutexLock lock(Orb::GetNIDTableLock());
    const auto& table = Orb::GetNIDTable();
    int indexA = -1;
    int indexB = -1;
    int occurrencesA = 0;
    for (uint32_t i = 0; i < table.GetCount(); ++i)
    {
        if (table.GetAt(i).GetData() == a)
            indexA = int(i);
        if (table.GetAt(i).GetData() == b)
            indexB = int(i);
        if (table.GetAt(i) == u"NID_TEST_TABLE_A")
            ++occurrencesA;
    }
    EXPECT_EQ(occurrencesA, 1);
    ASSERT_GE(indexA, 0);
    // B was interned right after A, so its entry directly follows A's.
    EXPECT_EQ(indexB, indexA + 1);
}

TEST(NotificationId, IdsStayValidWhileTheTableGrows)
{
    const char16_t* early = InternNID(u"NID_TEST_EARLY");
    for (int i = 0; i < 500; ++i)
    {
        // The letter is i%26, the digit i/26%10 and the lower-case letter i/260, so all 500 names
        // differ; for example, i=27 gives "B1a".
        const std::u16string name = u"NID_TEST_GROWTH_" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                    std::u16string(1, char16_t(u'0' + i / 26 % 10)) +
                                    std::u16string(1, char16_t(u'a' + i / 260));
        InternNID(name.c_str());
    }
    // After 500 more entries, the early id is still the same pointer with intact text, so interned
    // texts do not move as the table grows.
    EXPECT_EQ(InternNID(u"NID_TEST_EARLY"), early);
    EXPECT_EQ(std::u16string(early), u"NID_TEST_EARLY");
}

} // namespace

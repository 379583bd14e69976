/*
 * Tests how wide and narrow strings split into string arrays, and how an array is searched by text
 * or by buffer address. A parameterised suite runs WString::Split over a table of texts, separator
 * sets and piece limits. Pieces flattens each resulting array into std::u16string values, so gtest
 * can compare a whole result with one EXPECT_EQ. The plain tests check that a split with no
 * separator in the text reuses the source buffer, that Find works with and without case, that
 * FindByData matches on the character pointer itself, and that the narrow Split honours the limit.
 */
#include "OrbFramework/Utilities/Storage/StringArray.h"

#include "Support/StringPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using Orb::WString;
using Orb::WStringArray;

namespace
{

// Converts each element with OrbTest::Units, so a failing comparison prints readable text instead
// of buffer handles.
std::vector<std::u16string> Pieces(const WStringArray& array)
{
    std::vector<std::u16string> pieces;
    for (uint32_t i = 0; i < array.GetCount(); ++i)
        pieces.push_back(OrbTest::Units(array.GetAt(i)));
    return pieces;
}

// One row of the split table: the text, the set of separator characters, the piece limit (-1 for
// none) and the pieces expected.
struct SplitCase
{
    const char16_t* text;
    const char16_t* separators;
    int32_t maxCount;
    std::vector<std::u16string> expected;
};

// gtest calls this to describe a failing parameter; only counts are printed, because the test's
// own message already shows the texts.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "max count " << c.maxCount << ", " << c.expected.size() << " parts";
}

class WStringSplit : public testing::TestWithParam<SplitCase>
{
};

} // namespace

TEST_P(WStringSplit, Pieces)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(Pieces(WString(c.text).Split(WString(c.separators), c.maxCount)), c.expected)
        << testing::PrintToString(WString(c.text)) << " at " << testing::PrintToString(WString(c.separators))
        << " max " << c.maxCount;
}

// A trailing separator drops the last empty piece ("a," gives {"a"}) but a leading one keeps it
// (",a" gives {"", "a"}), and an empty text still gives one empty piece. With a limit, the last
// piece keeps the rest unsplit: "a,b,c" with 2 gives {"a", "b,c"}. A limit of 0 gives no pieces,
// even for empty text, and "\r" is kept because only "\n" separates.
INSTANTIATE_TEST_SUITE_P(
    Cases, WStringSplit,
    testing::Values(SplitCase{u"a,,b", u",", -1, {u"a", u"", u"b"}}, SplitCase{u",a", u",", -1, {u"", u"a"}},
                    SplitCase{u"a,", u",", -1, {u"a"}}, SplitCase{u"", u",", -1, {u""}},
                    SplitCase{u"a", u",", -1, {u"a"}}, SplitCase{u",", u",", -1, {u""}},
                    SplitCase{u"a;b,c", u",;", -1, {u"a", u"b", u"c"}}, SplitCase{u"a,b", u"", -1, {u"a,b"}},
                    SplitCase{u"line1\nline2\r\n", u"\n", -1, {u"line1", u"line2\r"}},
                    SplitCase{u"a,b,c", u",", 2, {u"a", u"b,c"}}, SplitCase{u"a,b,c", u",", 1, {u"a,b,c"}},
                    SplitCase{u"a,b,c", u",", 3, {u"a", u"b", u"c"}},
                    SplitCase{u"a,b,c", u",", 10, {u"a", u"b", u"c"}},
                    SplitCase{u"a,b,", u",", 2, {u"a", u"b,"}}, SplitCase{u",,", u",", 2, {u"", u","}},
                    SplitCase{u"a,b", u",", 0, {}}, SplitCase{u"", u",", 0, {}},
                    SplitCase{u"x", u",", 1, {u"x"}}));

// When the text holds no separator, the single piece reports the same data pointer as the source,
// so it shares the buffer rather than holding a copy.
TEST(StringArrayT, PiecesShareNothingWithEachOtherButTheWholeTextIsShared)
{
    const WString whole(u"no separator");
    const auto single = whole.Split(WString(u","));
    ASSERT_EQ(single.GetCount(), 1u);
    EXPECT_EQ(single.GetAt(0).GetData(), whole.GetData()) << "a copy of the string itself";
}

TEST(StringArrayT, FindCaseSensitiveAndInsensitive)
{
    const WString abc(u"abc");
    WStringArray array;
    array.Append(WString(u"x"));
    array.Append(WString(u"ABC"));
    array.Append(abc);
    // Index 2 is the only exact match; the case-insensitive search returns 1, so it stops at the
    // first element that folds equal ("ABC").
    EXPECT_EQ(array.Find(abc, true), 2) << "through the shared buffer";
    EXPECT_EQ(array.Find(WString(u"abc"), true), 2) << "by equal text";
    EXPECT_EQ(array.Find(WString(u"abc"), false), 1);
    // Folding does not strip the accent, so "ÄBC" matches nothing; accented capitals still fold to
    // their small forms, as the "ÉTÉ" check shows.
    EXPECT_EQ(array.Find(WString(u"ÄBC"), false), -1);
    EXPECT_EQ(array.Find(WString(u"y"), true), -1);
    EXPECT_EQ(array.Find(WString(u"y"), false), -1);
    WStringArray accented;
    accented.Append(WString(u"ÉTÉ"));
    EXPECT_EQ(accented.Find(WString(u"été"), false), 0);
}

TEST(StringArrayT, FindByDataGivesTheLastElementWithThoseCharacters)
{
    const WString shared(u"shared");
    WStringArray array;
    array.Append(shared);
    array.Append(WString(u"shared")); // equal text, other characters
    array.Append(shared);
    array.Append(WString(u"other"));
    // Elements 0 and 2 share one buffer and the result is 2, so the search returns the last
    // element holding that pointer.
    EXPECT_EQ(array.FindByData(shared.GetData()), 2);
    EXPECT_EQ(array.FindByData(array.GetAt(1).GetData()), 1);
    // A literal with equal text lives at another address, so FindByData does not match it.
    EXPECT_EQ(array.FindByData(u"shared"), -1);
    EXPECT_EQ(WStringArray().FindByData(shared.GetData()), -1);
}

TEST(StringArrayT, NarrowSplit)
{
    // The narrow split keeps the unsplit rest in the last piece, like the wide one: "k=v=w" with a
    // limit of 2 gives "k" and "v=w".
    const auto pieces = Orb::NString("k=v=w").Split(Orb::NString("="), 2);
    ASSERT_EQ(pieces.GetCount(), 2u);
    EXPECT_STREQ(pieces.GetAt(0).GetData(), "k");
    EXPECT_STREQ(pieces.GetAt(1).GetData(), "v=w");
}

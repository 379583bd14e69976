/*
 * Tests the copy-on-write strings WString, of UTF-16 units, and NString, of bytes. Copies share
 * one reference-counted buffer, seen through GetHandle, and empty texts share one process-wide
 * buffer; Lock gives a writable buffer with the room asked, unshared from other copies, and Unlock
 * ends the text at the first zero and shrinks the size to it. While locked, Assign is cut to the
 * room, while appending and inserting grow the buffer and keep it locked. The rest covers
 * substrings with negative and out-of-range arguments, the bounds of Remove and Insert, geometric
 * growth on append, comparison, search, trimming and UTF-8 conversion both ways.
 */
#include "OrbFramework/Utilities/Storage/String.h"

#include "Support/StringPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

using Orb::NString;
using Orb::WString;
using OrbTest::Units;

TEST(WString, CopiesShareOneBufferAndLockCopiesFirst)
{
    WString original(u"shared");
    WString copy(original);
    EXPECT_EQ(copy.GetHandle(), original.GetHandle());
    EXPECT_EQ(copy.GetData(), original.GetData()) << "copying copies no characters";
    // Lock on a shared buffer copies it first, so the data pointer changes and writes stay in this
    // copy.
    char16_t* data = copy.Lock();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(copy.GetData(), original.GetData());
    data[0] = u'S';
    copy.Unlock();
    EXPECT_EQ(Units(copy), u"Shared");
    EXPECT_EQ(Units(original), u"shared") << "the other copy keeps its text";
}

TEST(WString, EmptyStringsShareTheProcessWideBufferExceptTheZeroCharacter)
{
    WString a;
    WString b(u"");
    WString c(static_cast<const char16_t*>(nullptr));
    WString d("");
    EXPECT_EQ(a.GetHandle(), b.GetHandle());
    EXPECT_EQ(a.GetHandle(), c.GetHandle());
    EXPECT_EQ(a.GetHandle(), d.GetHandle());
    // A string built from one character, even zero, gets a buffer of its own, yet its length is 0
    // because the text ends at the first zero.
    WString zero(u'\0');
    EXPECT_TRUE(zero.IsEmpty());
    EXPECT_EQ(zero.GetLength(), 0u);
    EXPECT_NE(zero.GetHandle(), a.GetHandle());
    EXPECT_TRUE(zero == a);
    WString one(u'x');
    EXPECT_EQ(Units(one), u"x");
}

TEST(WString, LockAndUnlockFollowTheRoomAsked)
{
    WString text(u"abc");
    // Lock(0) asks for no particular room; the buffer still holds the text and its terminator.
    char16_t* data = text.Lock(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::u16string(data, 4), std::u16string(u"abc\0", 4));
    EXPECT_TRUE(text.IsLocked());
    // Copies "xy" and its zero, 3 units, over "ab"; the "c" now lies past the end of the text.
    std::memcpy(data, u"xy", 3 * sizeof(char16_t));
    EXPECT_EQ(text.GetLength(), 2u) << "a locked text ends at the first zero";
    // Lock on a string that is already locked returns null.
    EXPECT_EQ(text.Lock(), nullptr) << "a second Lock";
    EXPECT_EQ(text.Unlock(), Orb::S_OK);
    EXPECT_EQ(Units(text), u"xy");
    // Unlock shrinks the size to the text: 2 units plus the terminator, 3 * 2 = 6 bytes.
    EXPECT_EQ(text.GetHandle()->GetSize(), 3 * sizeof(char16_t));
    // A second Unlock returns S_FALSE instead of S_OK.
    EXPECT_EQ(text.Unlock(), Orb::S_FALSE);

    WString hello(u"hello");
    // Text copied into a room of 3 keeps its terminator inside that room, so only "he" survives.
    hello.Lock(3);
    hello.Unlock();
    EXPECT_EQ(Units(hello), u"he");

    WString emptied(u"abc");
    // Zeroing the first unit empties the text, and Unlock then swaps in the shared empty buffer.
    emptied.Lock()[0] = 0;
    emptied.Unlock();
    EXPECT_EQ(emptied.GetHandle(), WString().GetHandle()) << "an empty text goes back to the shared buffer";
}

TEST(WString, UnlockTerminatesATextThatFilledTheWholeBuffer)
{
    WString text;
    char16_t* data = text.Lock(4);
    for (int i = 0; i < 4; ++i)
        data[i] = u'a' + i;
    EXPECT_EQ(text.GetLength(), 4u) << "at most the room";
    // Unlock adds the terminator at index 4, past the units written.
    text.Unlock();
    EXPECT_EQ(Units(text), u"abcd");
    EXPECT_EQ(text.GetData()[4], 0);
}

TEST(WString, LockedStringIsCopiedNotSharedByItsCopies)
{
    WString locked(u"abc");
    char16_t* data = locked.Lock(10);
    // Copying or assigning a locked string makes a separate buffer of exactly the text, 3 units
    // plus zero, so later writes through data leave both alone.
    WString copy(locked);
    WString assigned;
    assigned = locked;
    data[0] = u'X';
    EXPECT_EQ(Units(copy), u"abc");
    EXPECT_EQ(Units(assigned), u"abc");
    EXPECT_EQ(copy.GetHandle()->GetSize(), 4 * sizeof(char16_t)) << "a copy is a normal string";
    EXPECT_FALSE(copy.IsLocked());
    locked.Unlock();
}

TEST(WString, AssignIntoALockedStringNeverPassesItsRoom)
{
    WString target;
    char16_t* data = target.Lock(4);
    const char16_t* text = u"much longer than four";
    // Assign writes in place and is cut at the room of 4: three units plus the terminator.
    EXPECT_EQ(target.Assign(text), Orb::S_OK);
    EXPECT_EQ(target.GetData(), data) << "in place";
    EXPECT_EQ(Units(target), u"muc");
    target = WString(u"0123456789");
    EXPECT_EQ(Units(target), u"012");
    target = u"z";
    EXPECT_EQ(Units(target), u"z");
    // Empty keeps the lock and empties the text inside the locked buffer.
    target.Empty();
    EXPECT_TRUE(target.IsLocked());
    EXPECT_TRUE(target.IsEmpty());
    target.Unlock();
}

TEST(WString, AssignTakesAtMostMaxLength)
{
    WString text;
    text.Assign(u"abcdef", 3);
    EXPECT_EQ(Units(text), u"abc");
    // maxLength 0 gives the empty string.
    text.Assign(u"abcdef", 0);
    EXPECT_TRUE(text.IsEmpty());
    // maxLength bounds the read: a text without terminator within it is fine.
    const char16_t unterminated[2] = {u'q', u'r'};
    text.Assign(unterminated, 2);
    EXPECT_EQ(Units(text), u"qr");
}

struct SubStringCase
{
    // A negative start counts back from the end: -2 on "abcdef" starts at index 4.
    int32_t start;
    // A negative count reaches to the end of the text.
    int32_t count;
    const char16_t* expected;
};

// Gives each parameter a readable name in failure messages.
void PrintTo(const SubStringCase& c, std::ostream* os)
{
    *os << "start " << c.start << ", count " << c.count;
}

class WStringSubString : public testing::TestWithParam<SubStringCase>
{
};

TEST_P(WStringSubString, OfAbcdef)
{
    const WString text(u"abcdef");
    EXPECT_EQ(Units(text.SubString(GetParam().start, GetParam().count)), GetParam().expected)
        << GetParam().start << ", " << GetParam().count;
}

// Ranges are clipped to the text: {-10, 5} starts 4 units before index 0 and ends at index 1,
// giving "a"; {INT32_MIN, INT32_MAX} starts at INT32_MIN + 6 and ends at 5, giving "abcde", so the
// arithmetic must not overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, WStringSubString,
    testing::Values(SubStringCase{-2, 5, u"ef"}, SubStringCase{-8, 4, u"ab"}, SubStringCase{6, 1, u""},
                    SubStringCase{2, 0, u""}, SubStringCase{2, -1, u"cdef"}, SubStringCase{0, 6, u"abcdef"},
                    SubStringCase{1, 2, u"bc"}, SubStringCase{-6, 1, u"a"},
                    SubStringCase{-10, 3, u""}, // nothing of the range reaches the text
                    SubStringCase{-10, 4, u""}, SubStringCase{-10, 5, u"a"}, SubStringCase{7, -1, u""},
                    SubStringCase{INT32_MIN, INT32_MAX, u"abcde"}, SubStringCase{INT32_MAX, INT32_MAX, u""},
                    SubStringCase{3, INT32_MAX, u"def"}));

TEST(WString, LeftRightAndSubStringToTheEnd)
{
    const WString text(u"abcdef");
    // Right and Left clamp a count past the length to the whole text.
    EXPECT_EQ(Units(text.Right(10)), u"abcdef");
    EXPECT_EQ(Units(text.Right(2)), u"ef");
    EXPECT_EQ(Units(text.Left(2)), u"ab");
    EXPECT_EQ(Units(text.Left(10)), u"abcdef");
    EXPECT_EQ(Units(text.SubString(4)), u"ef");
    // -1 counts from the end, so only the last unit is taken.
    EXPECT_EQ(Units(text.SubString(-1)), u"f");
    EXPECT_EQ(text.SubString(0).GetHandle(), text.GetHandle()) << "the whole text is shared";
}

TEST(WString, RemoveOnlyInsideTheString)
{
    struct Case
    {
        uint32_t pos;
        uint32_t count;
        bool removed;
        const char16_t* expected;
    };
    // {6, 0} and {4, 3} are refused because the range does not lie inside the six units, while {2,
    // 0} lies inside and succeeds with nothing removed; a count of 0xFFFFFFFF from position 1 is
    // refused too.
    const std::vector<Case> cases = {
        {1, 2, true, u"adef"},    {0, 6, true, u""},        {5, 1, true, u"abcde"},
        {6, 0, false, u"abcdef"}, {4, 3, false, u"abcdef"}, {1, 0xFFFFFFFF, false, u"abcdef"},
        {2, 0, true, u"abcdef"},
    };
    for (const auto& c : cases)
    {
        WString text(u"abcdef");
        EXPECT_EQ(text.Remove(c.pos, c.count), c.removed) << c.pos << ", " << c.count;
        EXPECT_EQ(Units(text), c.expected) << c.pos << ", " << c.count;
    }
    WString locked(u"abcdef");
    // Remove works in the locked buffer as well.
    locked.Lock();
    EXPECT_TRUE(locked.Remove(0, 2));
    EXPECT_EQ(Units(locked), u"cdef");
    locked.Unlock();
}

TEST(WString, InsertChecksThePosition)
{
    WString text(u"abcdef");
    const WString s(u"XY");
    // Position 7 is past the six units: E_INVALIDARG and no change; position 6, the end itself,
    // appends.
    EXPECT_EQ(text.Insert(7, s), Orb::E_INVALIDARG);
    EXPECT_EQ(Units(text), u"abcdef");
    EXPECT_EQ(text.Insert(6, s), Orb::S_OK);
    EXPECT_EQ(Units(text), u"abcdefXY");
    EXPECT_EQ(text.Insert(0, s), Orb::S_OK);
    EXPECT_EQ(Units(text), u"XYabcdefXY");
    // Only the first 2 units of "123" are inserted at index 3.
    EXPECT_EQ(text.Insert(3, u"123", 2), Orb::S_OK);
    EXPECT_EQ(Units(text), u"XYa12bcdefXY");
    // The UTF-8 argument is converted: "é" becomes one UTF-16 unit.
    EXPECT_EQ(text.Insert(1, "é"), Orb::S_OK);
    EXPECT_EQ(Units(text), u"XéYa12bcdefXY");
    EXPECT_EQ(text.Insert(100, u"x"), Orb::E_INVALIDARG);

    WString self(u"ab");
    // Inserting a string into itself uses its text as it was before the insert: "ab" at 1 gives
    // "a" + "ab" + "b".
    self.Insert(1, self);
    EXPECT_EQ(Units(self), u"aabb");
    self.Insert(self.GetLength(), self);
    EXPECT_EQ(Units(self), u"aabbaabb");
}

TEST(WString, AppendingSingleCharacters)
{
    WString text(u"a");
    text += u'b';
    text += 'c';
    text += static_cast<char>(0xC3); // a lone UTF-8 lead byte appends nothing
    // Appending the zero character changes nothing.
    text += u'\0';
    EXPECT_EQ(Units(text), u"abc");

    WString shared(text);
    // shared still shares text's buffer, so += must unshare it first.
    shared += u'd';
    EXPECT_EQ(Units(shared), u"abcd");
    EXPECT_EQ(Units(text), u"abc") << "appending to a shared string writes its own copy";
    WString empty;
    empty += u'e';
    EXPECT_EQ(Units(empty), u"e");
    EXPECT_TRUE(WString().IsEmpty()) << "the shared empty buffer is never written";
    WString locked(u"ab");
    locked.Lock(3);
    // Appending past the locked room of 3 grows the buffer and keeps it locked.
    locked += u'c';
    locked += u'd';
    EXPECT_EQ(Units(locked), u"abcd");
    EXPECT_TRUE(locked.IsLocked());
    locked.Unlock();
}

TEST(WString, AppendingCharactersOneByOneKeepsTheSizeExactAndGrowsTheBlockGeometrically)
{
    WString text;
    uint32_t capacity = 0;
    // Checks the size after each of 2000 single-unit appends: length + 1 units, so 6 bytes at
    // length 2.
    for (uint32_t length = 1; length <= 2000; ++length)
    {
        text += u'x';
        ASSERT_EQ(text.GetHandle()->GetSize(), (length + 1) * sizeof(char16_t)) << "exact size";
        const uint32_t grown = text.GetHandle()->GetCapacity();
        // Capacity changes only when a new block is made.
        if (grown != capacity)
        {
            // A new block is half as large again as the one before (or just the size, at first).
            EXPECT_GE(grown, std::max<uint32_t>(capacity + capacity / 2, text.GetHandle()->GetSize()))
                << "at length " << length;
            capacity = grown;
        }
    }
    EXPECT_EQ(text.GetLength(), 2000u);
    EXPECT_EQ(text.GetData()[1999], u'x');
    EXPECT_EQ(text.GetData()[2000], u'\0');
    const WString copy(text);
    // Growth keeps the buffer shareable: a later copy still gets the same handle.
    EXPECT_EQ(copy.GetHandle(), text.GetHandle()) << "copies still share it";
}

TEST(WString, AppendingGrowsALockedStringAndKeepsItLocked)
{
    WString text(u"ab");
    text.Lock(3);
    // Six units appended to a room of 3 grow the locked buffer.
    text += WString(u"cdefgh");
    EXPECT_TRUE(text.IsLocked());
    EXPECT_EQ(Units(text), u"abcdefgh");
    // Self-append on a locked string doubles it: 8 units become 16.
    text += text;
    EXPECT_EQ(Units(text), u"abcdefghabcdefgh");
    text.Insert(1, WString(u"--"));
    EXPECT_EQ(Units(text), u"a--bcdefghabcdefgh") << "inserting into a locked string grows it too";
    text.Unlock();
    // After Unlock the length is 18: 16 plus the two inserted dashes.
    EXPECT_EQ(text.GetLength(), 18u);
}

TEST(WString, AppendingToItselfAndToShared)
{
    WString text(u"xyz");
    WString shared(text);
    // text shares its buffer with shared and is appended to itself: text gets its own "xyzxyz"
    // while shared keeps "xyz".
    text += text;
    EXPECT_EQ(Units(text), u"xyzxyz");
    EXPECT_EQ(Units(shared), u"xyz");
    text += WString();
    EXPECT_EQ(Units(text), u"xyzxyz");
    // operator+ takes strings and char16_t pointers on either side.
    EXPECT_EQ(Units(shared + u"!" + shared), u"xyz!xyz");
    EXPECT_EQ(Units(u">" + shared), u">xyz");
}

TEST(WString, EqualityAndOrder)
{
    const WString abc(u"abc");
    const WString empty;
    // A null pointer compares equal only to the empty text.
    EXPECT_TRUE(empty == static_cast<const char16_t*>(nullptr));
    EXPECT_FALSE(abc == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(empty == u"");
    EXPECT_TRUE(abc == u"abc");
    EXPECT_FALSE(abc == u"ab");
    EXPECT_FALSE(abc == u"abcd");
    EXPECT_TRUE(abc == "abc") << "UTF-8 argument";
    EXPECT_TRUE(WString(u"é") == "é");
    EXPECT_TRUE(abc != WString(u"abd"));
    EXPECT_TRUE(abc == WString(abc));
    EXPECT_TRUE(WString(u"ab") < abc) << "a proper prefix is less";
    EXPECT_TRUE(abc < WString(u"abd"));
    EXPECT_FALSE(abc < abc);
    EXPECT_TRUE(WString(u"Z") < WString(u"a")) << "ordinal";
    // U+FF00 is above "a" as an unsigned code unit; a signed 16-bit comparison would put it below.
    EXPECT_TRUE(WString(u"a") < WString(u"\uFF00")) << "code units compare unsigned";
    // CompareNoCase ignores case, and a proper prefix still compares less.
    EXPECT_EQ(abc.CompareNoCase(WString(u"ABC")), 0);
    EXPECT_LT(abc.CompareNoCase(WString(u"ABCD")), 0);
    EXPECT_GT(WString(u"b").CompareNoCase(WString(u"A")), 0);
}

TEST(WString, FindAndReverseFind)
{
    const WString text(u"abcabc");
    // An empty pattern is found at 0.
    EXPECT_EQ(text.Find(WString()), 0);
    EXPECT_EQ(text.Find(WString(u"ca")), 2);
    EXPECT_EQ(text.Find(WString(u"abc"), 1), 3);
    EXPECT_EQ(text.Find(WString(u"abd")), -1);
    // Start 6 equals the length and 100 is beyond it: both give -1, not an error.
    EXPECT_EQ(text.Find(WString(u"c"), 6), -1);
    EXPECT_EQ(text.Find(WString(u"c"), 100), -1);
    // A negative start still finds the "a" at 0.
    EXPECT_EQ(text.Find(WString(u"a"), -5), 0);
    EXPECT_EQ(text.Find(u'c'), 2);
    EXPECT_EQ(text.Find(u'c', 3), 5);
    EXPECT_EQ(text.Find(u'z'), -1);
    // ReverseFind searches from the end: the last "b" of "abcabc" is at 4.
    EXPECT_EQ(text.ReverseFind('b'), 4);
    EXPECT_EQ(text.ReverseFind(u'a'), 3);
    EXPECT_EQ(text.ReverseFind('z'), -1);
    EXPECT_EQ(WString(u"a\u00E9").ReverseFind(static_cast<char>(0xE9)), -1) << "8-bit bytes are never found";
    EXPECT_EQ(WString().ReverseFind('a'), -1);
}

TEST(WString, TrimmingBlanks)
{
    // TrimLeft of blanks only leaves the text as it is, while Trim empties it.
    EXPECT_EQ(Units(WString(u"  ").TrimLeft()), u"  ") << "only blanks: unchanged";
    EXPECT_EQ(Units(WString(u"  ").Trim()), u"");
    EXPECT_EQ(Units(WString(u" \tab\r\n").Trim()), u"ab");
    EXPECT_EQ(Units(WString(u" \tab\r\n").TrimLeft()), u"ab\r\n");
    EXPECT_EQ(Units(WString(u" \tab\r\n").TrimRight()), u" \tab");
    // The argument lists the characters to trim in place of blanks.
    EXPECT_EQ(Units(WString(u"xxaxx").TrimLeft(u"x")), u"axx");
    EXPECT_EQ(Units(WString(u"xxaxx").TrimRight(u"x")), u"xxa");
    EXPECT_EQ(Units(WString().Trim()), u"");
}

TEST(WString, ReplaceCharsWritesOnlyItsOwnCopy)
{
    WString text(u"a.b,c");
    WString shared(text);
    // ReplaceChars returns the string itself and writes a private copy, since shared still holds
    // the buffer.
    EXPECT_EQ(&text.ReplaceChars(u".,", u'_'), &text);
    EXPECT_EQ(Units(text), u"a_b_c");
    EXPECT_EQ(Units(shared), u"a.b,c");
    text.ReplaceChars(u"_", 0);
    EXPECT_EQ(Units(text), u"a_b_c") << "a replacement of 0 changes nothing";
    // A null set of characters also changes nothing.
    text.ReplaceChars(nullptr, u'x');
    EXPECT_EQ(Units(text), u"a_b_c");
    // ReplaceChars leaves no lock behind.
    EXPECT_FALSE(text.IsLocked());
}

TEST(WString, NarrowConversionsBothWays)
{
    const WString wide(u"Grüße €");
    // ToUTF8 turns "ü", "ß" and "€" into multi-byte sequences; converting back must give the same
    // units.
    const NString narrow = wide.ToUTF8();
    EXPECT_STREQ(narrow.GetData(), "Grüße €");
    EXPECT_EQ(Units(WString(narrow)), u"Grüße €");
    EXPECT_EQ(Units(narrow.ToUTF16()), u"Grüße €");
    WString assigned;
    // With length 3 only "abc" is read, so the lone 0xC3 byte never reaches the conversion.
    EXPECT_EQ(assigned.Assign("abc\xC3", 3), Orb::S_OK) << "cut before the incomplete byte";
    EXPECT_EQ(Units(assigned), u"abc");
    // With -1 the whole text including the lone 0xC3 is read, the conversion fails with E_FAIL and
    // the previous text stays.
    EXPECT_EQ(assigned.Assign("abc\xC3", -1), Orb::E_FAIL);
    EXPECT_EQ(Units(assigned), u"abc");
    assigned.Lock(3);
    // Lock(3) leaves room for 2 units and the terminator, so "xyzw" is cut to "xy".
    assigned.Assign("xyzw", -1);
    EXPECT_EQ(Units(assigned), u"xy") << "a locked string keeps its room";
    assigned.Unlock();
}

TEST(WString, MovingTransfersTheBuffer)
{
    WString source(u"moved");
    const auto* handle = source.GetHandle().Get();
    // The move hands over the handle itself, and the source is left empty.
    WString target(std::move(source));
    EXPECT_EQ(target.GetHandle().Get(), handle);
    EXPECT_TRUE(source.IsEmpty());
    WString assigned;
    assigned = std::move(target);
    EXPECT_EQ(Units(assigned), u"moved");
    EXPECT_TRUE(target.IsEmpty());
}

TEST(NString, NarrowSubset)
{
    NString text("Hello, world");
    NString copy(text);
    // NString copies share one buffer just like WString ones.
    EXPECT_EQ(copy.GetData(), text.GetData());
    EXPECT_EQ(text.GetLength(), 12u);
    EXPECT_EQ(text.Find(NString("o")), 4);
    EXPECT_EQ(text.Find(NString("o"), 5), 8);
    EXPECT_EQ(text.Find(NString("x")), -1);
    EXPECT_STREQ(text.ToUpper().GetData(), "HELLO, WORLD");
    // ToUpper changes only ASCII letters; the bytes of "é" stay as they are.
    EXPECT_STREQ(NString("é").ToUpper().GetData(), "é") << "bytes above 0x7F are left alone";
    // -5 from the end of 12 bytes starts at index 7: "world".
    EXPECT_STREQ(text.SubString(-5, 5).GetData(), "world");
    NString zero('\0');
    EXPECT_TRUE(zero.IsEmpty());
    NString limited;
    limited.Assign("abcdef", 2);
    EXPECT_STREQ(limited.GetData(), "ab");
    char* data = limited.Lock(10);
    // Writes 9 characters and a zero into a room of 10.
    std::strcpy(data, "123456789");
    // While locked, the length runs to the first zero: 9.
    EXPECT_EQ(limited.GetLength(), 9u);
    limited.Unlock();
    EXPECT_STREQ(limited.GetData(), "123456789");
}

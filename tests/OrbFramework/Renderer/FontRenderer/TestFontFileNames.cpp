#include "OrbFramework/Renderer/FontRenderer/FontFileNames.h"
#include "OrbFramework/Renderer/Support/FontFileBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orb;
using namespace OrbTest;

namespace
{

std::vector<FontFaceName> Read(const Bytes& file)
{
    FontFileMemory memory(file.data(), file.size());
    std::vector<FontFaceName> names;
    ReadFontFileNames(memory, names);
    return names;
}

std::string Text(const WString& text)
{
    return text.ToUTF8().GetData();
}

struct NameCase
{
    const char* what;
    std::vector<NameRecord> records;
    // family/subfamily of each registration, in order
    std::vector<std::pair<std::string, std::string>> expected;
};

} // namespace

TEST(FontFileNames, RegistersEachCompletePairOfUsableRecords)
{
    const std::vector<NameCase> cases = {
        {"Windows names", {WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")}, {{"Alpha", "bold"}}},
        {"subfamily before family",
         {WindowsName(2, u"Italic"), WindowsName(1, u"Alpha")},
         {{"Alpha", "italic"}}},
        {"Macintosh names", {MacName(1, "Alpha"), MacName(2, "Regular")}, {{"Alpha", "regular"}}},
        {"one pair per platform",
         {MacName(1, "Alpha"), MacName(2, "Bold"), WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")},
         {{"Alpha", "bold"}, {"Alpha", "bold"}}},
        {"another Windows language is not read",
         {WindowsName(1, u"Alpha", 0x0407), WindowsName(2, u"Bold", 0x0407)},
         {}},
        {"other name ids are ignored",
         {WindowsName(4, u"Alpha Bold"), WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")},
         {{"Alpha", "bold"}}},
        {"empty names are ignored",
         {WindowsName(1, u""), WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")},
         {{"Alpha", "bold"}}},
        {"a family without a subfamily registers nothing", {WindowsName(1, u"Alpha")}, {}},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<FontFaceName> names = Read(BuildFont(c.records));
        ASSERT_EQ(names.size(), c.expected.size());
        for (size_t i = 0; i < names.size(); ++i)
        {
            EXPECT_EQ(Text(names[i].family), c.expected[i].first);
            EXPECT_EQ(Text(names[i].subfamily), c.expected[i].second);
            EXPECT_EQ(names[i].faceIndex, 0);
        }
    }
}

// Macintosh names are Mac OS Roman, not UTF-8: a high byte is a character, not a broken sequence.
TEST(FontFileNames, MacintoshNamesAreMacRoman)
{
    const std::vector<FontFaceName> names =
        Read(BuildFont({MacName(1, std::string("Caf\x8E Sans \xA5", 11)), MacName(2, "Regular")}));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(Text(names[0].family), "Caf\xC3\xA9 Sans \xE2\x80\xA2");
    EXPECT_EQ(DecodeMacRoman(reinterpret_cast<const uint8_t*>("\x80\xFF"), 2), WString(u"\u00C4\u02C7"));
}

// Each font of a collection keeps its position, so a bold face of a collection opens as itself.
TEST(FontFileNames, CollectionFontsKeepTheirIndex)
{
    for (uint32_t version : {0x00010000u, 0x00020000u})
    {
        const Bytes file = BuildCollection({{WindowsName(1, u"Alpha"), WindowsName(2, u"Regular")},
                                            {WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")}},
                                           version);
        const std::vector<FontFaceName> names = Read(file);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(Text(names[1].subfamily), "bold");
        EXPECT_EQ(names[0].faceIndex, 0);
        EXPECT_EQ(names[1].faceIndex, 1);
    }
}

// Damaged files yield what was read before the damage, and never read outside the file.
TEST(FontFileNames, DamagedFilesStopAtTheDamage)
{
    const Bytes good = BuildFont({WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")});
    for (size_t cut = 0; cut < good.size(); ++cut)
    {
        const Bytes truncated(good.begin(), good.begin() + long(cut));
        EXPECT_TRUE(Read(truncated).empty()) << "cut at " << cut;
    }
    // A collection claiming far more fonts than the file holds: its offset list passes the end.
    Bytes collection = BuildCollection({{WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")}});
    collection[8] = collection[9] = collection[10] = collection[11] = 0xFF;
    EXPECT_TRUE(Read(collection).empty());
    // A name string pointing past the end.
    Bytes farString = good;
    const size_t firstRecordOffset = 12 + 2 * 16 + 54 + 6 + 10;
    farString[firstRecordOffset] = farString[firstRecordOffset + 1] = 0xFF;
    EXPECT_TRUE(Read(farString).empty());
    // A directory whose first tag is empty ends the search.
    Bytes emptyTag = good;
    emptyTag[12] = 0;
    EXPECT_TRUE(Read(emptyTag).empty());
}

namespace
{

uint32_t Get32(const Bytes& file, size_t at)
{
    return (uint32_t(file[at]) << 24) | (uint32_t(file[at + 1]) << 16) | (uint32_t(file[at + 2]) << 8) |
           file[at + 3];
}

void Set32(Bytes& file, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        file[at + size_t(k)] = uint8_t(value >> (24 - 8 * k));
}

// Where the parts of the first font of a collection built by BuildCollection lie.
struct FirstFont
{
    size_t offsetEntry = 12;  // its entry in the collection's offset list
    size_t nameRecord = 0;    // its table record of the "name" table (the second, after "head")
    size_t firstNameOffset = 0; // the offset field of its first name record
};

FirstFont LocateFirstFont(const Bytes& collection)
{
    FirstFont at;
    const uint32_t font = Get32(collection, at.offsetEntry);
    at.nameRecord = font + 12 + 16;
    const uint32_t nameTable = Get32(collection, at.nameRecord + 8);
    at.firstNameOffset = nameTable + 6 + 10;
    return at;
}

} // namespace

// A read that passes the end of a collection stops the whole file: the fonts after the damaged one,
// however sound, are not read. A font that merely has no naming table is skipped.
TEST(FontFileNames, AReadPastTheEndStopsTheWholeCollection)
{
    const std::vector<std::vector<NameRecord>> fonts = {
        {WindowsName(1, u"Alpha"), WindowsName(2, u"Regular")},
        {WindowsName(1, u"Beta"), WindowsName(2, u"Bold")},
    };
    const struct
    {
        const char* what;
        void (*damage)(Bytes& file, const FirstFont& first);
        std::vector<std::string> families;
    } cases[] = {
        {"undamaged", [](Bytes&, const FirstFont&) {}, {"Alpha", "Beta"}},
        {"first font past the end",
         [](Bytes& file, const FirstFont& first) { Set32(file, first.offsetEntry, 0xFFFFFF00u); },
         {}},
        {"first font's naming table past the end",
         [](Bytes& file, const FirstFont& first) { Set32(file, first.nameRecord + 8, 0xFFFFFF00u); },
         {}},
        {"first font's family string past the end",
         [](Bytes& file, const FirstFont& first) {
             file[first.firstNameOffset] = file[first.firstNameOffset + 1] = 0xFF;
         },
         {}},
        {"first font without a naming table",
         [](Bytes& file, const FirstFont& first) { file[first.nameRecord] = 0; },
         {"Beta"}},
    };
    for (uint32_t version : {0x00010000u, 0x00020000u})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (version == 0x00020000u ? ", version 2" : ", version 1"));
            Bytes file = BuildCollection(fonts, version);
            c.damage(file, LocateFirstFont(file));
            std::vector<std::string> families;
            for (const FontFaceName& name : Read(file))
                families.push_back(Text(name.family));
            EXPECT_EQ(families, c.families);
        }
    }
    // A version 2 header whose signature fields pass the end holds no font.
    Bytes header = BuildCollection({}, 0x00020000u);
    header.resize(header.size() - 1);
    EXPECT_TRUE(Read(header).empty());
}

// The name limit bounds what a name costs once decoded: a Macintosh byte becomes a UTF-16 unit of two
// bytes, so a Macintosh name may be stored in half the bytes of a Windows one.
TEST(FontFileNames, LongNamesAreBoundedAsDecodedText)
{
    const uint32_t macLongest = kLongestFontNameBytes / 2;
    const uint32_t windowsLongest = kLongestFontNameBytes / 2; // in UTF-16 units
    const struct
    {
        const char* what;
        NameRecord family;
        bool kept;
    } cases[] = {
        {"Macintosh name at the limit", MacName(1, std::string(macLongest, 'm')), true},
        {"Macintosh name one byte over", MacName(1, std::string(macLongest + 1, 'm')), false},
        {"Macintosh name stored in as many bytes as the limit",
         MacName(1, std::string(kLongestFontNameBytes, 'm')), false},
        {"Windows name at the limit", WindowsName(1, std::u16string(windowsLongest, u'w')), true},
        {"Windows name one unit over", WindowsName(1, std::u16string(windowsLongest + 1, u'w')), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const NameRecord subfamily = c.family.platform == 1 ? MacName(2, "Bold") : WindowsName(2, u"Bold");
        const std::vector<FontFaceName> names = Read(BuildFont({c.family, subfamily}));
        ASSERT_EQ(names.size(), c.kept ? 1u : 0u);
        for (const FontFaceName& name : names)
            EXPECT_LE(name.family.GetLength() * 2, kLongestFontNameBytes);
    }
}

// The "name" tag is compared after lower-casing.
TEST(FontFileNames, NameTagInAnyCase)
{
    Bytes file = BuildFont({WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")});
    file[12 + 16] = 'N';
    file[12 + 16 + 3] = 'E';
    EXPECT_EQ(Read(file).size(), 1u);
}

namespace
{

// A record of the name id that names count bytes at offset of the table's strings.
NameRecord SharedName(uint16_t nameId, int32_t offset, uint16_t count)
{
    NameRecord record = WindowsName(nameId, u"");
    record.sharedOffset = offset;
    record.sharedLength = count;
    return record;
}

// A font whose first record stores a long text that every further record (ids 1 and 2 by turns)
// names a part of, from offset(i) on.
Bytes FontOfSharedNames(uint32_t records, uint16_t count, int32_t (*offset)(uint32_t))
{
    std::vector<NameRecord> names{WindowsName(4, std::u16string(32767, u'n'))};
    for (uint32_t i = 0; i < records; ++i)
        names.push_back(SharedName(uint16_t(1 + i % 2), offset(i), count));
    return BuildFont(names);
}

} // namespace

// Names in a naming table may share and overlap their strings: a small file must not cost as much
// as its names would take one by one.
TEST(FontFileNames, WhatOneFileKeepsIsBounded)
{
    const struct
    {
        const char* what;
        Bytes file;
        size_t registrations;
    } cases[] = {
        {"names longer than any real name", FontOfSharedNames(2000, 65534, [](uint32_t) { return 0; }), 0},
        {"one string named again and again",
         FontOfSharedNames(2000, kLongestFontNameBytes, [](uint32_t) { return 0; }), 1},
        {"overlapping strings", FontOfSharedNames(4000, 500, [](uint32_t i) { return int32_t(i * 2); }),
         kMostFontNameBytesPerFile / 1000},
    };
    for (const auto& c : cases)
    {
        const std::vector<FontFaceName> names = Read(c.file);
        EXPECT_EQ(names.size(), c.registrations) << c.what;
        size_t units = 0;
        for (const FontFaceName& name : names)
            units += name.family.GetLength() + name.subfamily.GetLength();
        EXPECT_LE(units * 2, kMostFontNameBytesPerFile) << c.what;
    }

    // A collection of many fonts stops at the registrations one file may make.
    std::vector<std::vector<NameRecord>> fonts;
    for (int i = 0; i < 1500; ++i)
        fonts.push_back(
            {WindowsName(1, u"Many"), WindowsName(2, u"Face " + std::u16string(1, char16_t(u'A' + i % 26)))});
    EXPECT_EQ(Read(BuildCollection(fonts)).size(), kMostRegistrationsPerFile);
}

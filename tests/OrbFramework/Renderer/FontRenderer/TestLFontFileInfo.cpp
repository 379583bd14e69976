#include "OrbFramework/Renderer/FontRenderer/LFontFileInfo.h"
#include "OrbFramework/Utilities/Storage/Support/TemporaryFolder.h"
#include "OrbFramework/Renderer/Support/FontFileBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace Orb;
using namespace OrbTest;

namespace
{

std::string Text(const WString& text)
{
    return text.ToUTF8().GetData();
}

// A font folder of generated files, scanned into the table; the table is emptied afterwards.
class FontFileTableTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(mFolder.GetPath().empty()); }
    void TearDown() override
    {
        LFontFileInfo::Clear();
        LFontFileInfo::SetDefaultFaceProvider(nullptr);
    }

    std::string Add(const std::string& relativePath, const Bytes& bytes)
    {
        const std::filesystem::path path = std::filesystem::path(mFolder.GetPath()) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        WriteFileBytes(path.string(), bytes);
        return path.string();
    }
    static Bytes Font(const std::u16string& family, const std::u16string& subfamily)
    {
        return BuildFont({WindowsName(1, family), WindowsName(2, subfamily)});
    }
    void Scan() { ASSERT_EQ(LFontFileInfo::ScanFontFolders({WString(mFolder.GetPath().c_str())}), 0); }
    // The path FreeType would be asked for: face id -> file.
    std::string PathOf(const std::u16string& face, int32_t style)
    {
        return Text(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(WString(face.c_str()), style)));
    }

    TemporaryFolder mFolder;
};

} // namespace

// Files below subfolders are found, TrueType files before collections, extensions in any case.
TEST_F(FontFileTableTest, ScansSubfoldersFilesThenCollections)
{
    const std::string regular = Add("a/Alpha.TTF", Font(u"Alpha", u"Regular"));
    Add("b/c/Beta.ttf", Font(u"Beta", u"Regular"));
    const std::string collection =
        Add("Alpha.ttc", BuildCollection({{WindowsName(1, u"Alpha"), WindowsName(2, u"Bold")}}));
    Add("notes.txt", Font(u"Gamma", u"Regular"));
    Scan();
    ASSERT_EQ(LFontFileInfo::GetFamilyCount(), 2);
    EXPECT_EQ(Text(LFontFileInfo::GetFamily(0)->GetFamilyName()), "Alpha");
    EXPECT_EQ(Text(LFontFileInfo::GetFamily(1)->GetFamilyName()), "Beta");
    EXPECT_EQ(LFontFileInfo::GetFamily(1)->GetIndex(), 1);
    EXPECT_EQ(PathOf(u"Alpha", 0), regular);
    EXPECT_EQ(PathOf(u"Alpha", 1), collection);
}

// Each style falls back along its own order and the substitute fills the empty slot.
TEST_F(FontFileTableTest, StylesFallBackAndFillTheirSlot)
{
    struct Case
    {
        std::vector<std::u16string> subfamilies; // files of family "F"
        int32_t style;
        std::u16string expectedSubfamily;
    };
    const std::vector<Case> cases = {
        {{u"Regular"}, 1, u"Regular"},
        {{u"Bold"}, 0, u"Bold"},
        {{u"Italic", u"Bold Italic"}, 1, u"Bold Italic"},
        {{u"Regular", u"Italic"}, 3, u"Italic"},
        {{u"Bold", u"Italic"}, 2, u"Italic"},
        {{u"Oblique"}, 0, u"Oblique"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(&c - cases.data()));
        std::filesystem::remove_all(mFolder.GetPath() + "/f");
        std::map<std::u16string, std::string> files;
        for (const std::u16string& subfamily : c.subfamilies)
            files[subfamily] = Add("f/F-" + std::to_string(files.size()) + ".ttf", Font(u"F", subfamily));
        Scan();
        const int32_t id = LFontFileInfo::GetFileID(WString(u"F"), c.style);
        EXPECT_EQ(id, c.style);
        EXPECT_EQ(Text(LFontFileInfo::GetFilePath(id)), files[c.expectedSubfamily]);
        EXPECT_EQ(Text(LFontFileInfo::GetFamily(0)->GetSlot(c.style).path), files[c.expectedSubfamily]);
    }
}

// Only 0..3 are styles: a larger or negative one keeps to its own family's files (bold and italic
// bits only, as fonts keep them), never the next family's.
TEST_F(FontFileTableTest, StylesOutsideTheFourStayInTheirFamily)
{
    const std::string mono = Add("Mono.ttf", Font(u"Mono", u"Regular"));
    const std::string monoBold = Add("MonoBold.ttf", Font(u"Mono", u"Bold"));
    Add("Sans.ttf", Font(u"Sans", u"Regular"));
    Scan();
    ASSERT_EQ(Text(LFontFileInfo::GetFamily(0)->GetFamilyName()), "Mono");
    const std::pair<int32_t, std::string> cases[] = {{4, mono}, {5, monoBold}, {-1, mono}, {-3, mono}};
    for (const auto& [style, path] : cases)
    {
        const int32_t id = LFontFileInfo::GetFileID(WString(u"Mono"), style);
        EXPECT_EQ(id / 4, 0) << style;
        EXPECT_EQ(Text(LFontFileInfo::GetFilePath(id)), path) << style;
    }
}

// A bold face inside a collection is opened at its own position, not as the collection's first font.
TEST_F(FontFileTableTest, CollectionFacesKeepTheirIndex)
{
    const std::string path =
        Add("Pair.ttc", BuildCollection({{WindowsName(1, u"Pair"), WindowsName(2, u"Regular")},
                                         {WindowsName(1, u"Pair"), WindowsName(2, u"Bold")}}));
    Scan();
    const FontFileLocation bold =
        LFontFileInfo::GetFileLocation(LFontFileInfo::GetFileID(WString(u"Pair"), 1));
    EXPECT_EQ(Text(bold.path), path);
    EXPECT_EQ(bold.faceIndex, 1);
    EXPECT_EQ(LFontFileInfo::GetFileLocation(LFontFileInfo::GetFileID(WString(u"Pair"), 0)).faceIndex, 0);
}

// Unknown families (also one that differs only in case) take the default face; without it, the
// runtime error of GetFileID.
TEST_F(FontFileTableTest, MissingFamiliesUseTheDefaultFace)
{
    Add("Alpha.ttf", Font(u"Alpha", u"Regular"));
    Add("Beta.ttf", Font(u"Beta", u"Regular"));
    Scan();
    LFontFileInfo::SetDefaultFaceProvider([] { return WString(u"Beta"); });
    EXPECT_EQ(LFontFileInfo::GetFileID(WString(u"alpha"), 0), 4);
    EXPECT_EQ(LFontFileInfo::GetFileID(WString(u"Nothing"), 2), 4 + 2);
    LFontFileInfo::SetDefaultFaceProvider([] { return WString(u"Gone"); });
    try
    {
        LFontFileInfo::GetFileID(WString(u"Nothing"), 0);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "Runtime Error : Orb::LFontFileInfo::GetFileID : "
                  "OrbFramework/Renderer/FontRenderer/LFontFileInfo : "
                  "Line " +
                      std::string(error.what()).substr(std::string(error.what()).rfind(' ') + 1));
    }
}

TEST_F(FontFileTableTest, FacePathsOutsideTheTableAreEmpty)
{
    Add("Alpha.ttf", Font(u"Alpha", u"Regular"));
    Scan();
    for (int32_t id : {-1, 4, 1000})
        EXPECT_TRUE(LFontFileInfo::GetFilePath(id).IsEmpty()) << id;
    EXPECT_TRUE(LFontFileInfo::GetFilePath(1).IsEmpty());
    EXPECT_FALSE(LFontFileInfo::GetFilePath(0).IsEmpty());
    EXPECT_EQ(LFontFileInfo::ScanFontFolders({}), E_FAIL);
    EXPECT_EQ(LFontFileInfo::GetFamilyCount(), 0);
}

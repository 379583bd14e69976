/*
 * Tests CIniFileManagerProxy, which loads libIniFileManager.so from a folder at run time and
 * forwards each settings call to it. The path tests check how library paths are built. The load
 * tests load, reload and unload the real library and a scripted one that exports only some
 * functions. The parameterised tests drive the scripted library's answers through the three text
 * reads, and the last fixture writes a settings file through the real library and reopens it. A
 * call whose export is not loaded fails with E_FAIL and leaves default out values.
 */
#include "OrbFramework/System/Settings/CIniFileManagerProxy.h"

#include "OrbFramework/System/Settings/Support/SettingsTestPlaces.h"
#include "OrbFramework/Utilities/Storage/Support/TemporaryFolder.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Platform/Kernel/ProcessPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Orb::CIniFileManagerProxy;
using Orb::WString;

WString Wide(const std::string& utf8)
{
    return WString(utf8.c_str());
}

// Copies the UTF-16 units so gtest can compare and print them.
std::u16string Text(const WString& text)
{
    return std::u16string(text.GetData(), text.GetLength());
}

TEST(CIniFileManagerProxyPath, EmptyFolderMeansTheExecutablesFolderNeverTheSearchPath)
{
    // An empty folder resolves to the executable's folder, so the path is absolute and, because it
    // contains a slash, dlopen does not search for it.
    const std::string path = CIniFileManagerProxy::GetLibraryPath(WString());
    EXPECT_EQ(path, Platform::GetExecutableFolder() + "/libIniFileManager.so");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
}

TEST(CIniFileManagerProxyPath, FolderGetsOneSeparatorBeforeTheLibraryName)
{
    // Backslashes become slashes, and a trailing separator is dropped before one '/' and the
    // library name. Non-ASCII bytes pass through unchanged.
    EXPECT_EQ(CIniFileManagerProxy::GetLibraryPath(Wide("/opt/editor")), "/opt/editor/libIniFileManager.so");
    EXPECT_EQ(CIniFileManagerProxy::GetLibraryPath(Wide("/opt/editor/")), "/opt/editor/libIniFileManager.so");
    EXPECT_EQ(CIniFileManagerProxy::GetLibraryPath(Wide("C:\\dir\\")), "C:/dir/libIniFileManager.so");
    EXPECT_EQ(CIniFileManagerProxy::GetLibraryPath(Wide("C:\\dir")), "C:/dir/libIniFileManager.so");
    EXPECT_EQ(CIniFileManagerProxy::GetLibraryPath(Wide("/opt/\xC3\xA9")),
              "/opt/\xC3\xA9/libIniFileManager.so");
}

TEST(CIniFileManagerProxyLoad, LoadsFromTheExecutablesFolderAndAnswersLoadedAlready)
{
    CIniFileManagerProxy proxy;
    EXPECT_FALSE(proxy.IsLoaded());
    // S_OK on the first load, and S_FALSE when the complete library is already loaded.
    EXPECT_EQ(proxy.Load(WString()), Orb::S_OK);
    EXPECT_TRUE(proxy.IsLoaded());
    EXPECT_TRUE(proxy.IsComplete());
    EXPECT_EQ(proxy.Load(WString()), Orb::S_FALSE);

    // The library that answers is the one beside the executable.
    void* handle = dlopen(CIniFileManagerProxy::GetLibraryPath(WString()).c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr);
    // RTLD_NOLOAD succeeds only for a library already in the process, and it raises the library's
    // reference count, so the handle is closed again.
    if (handle != nullptr)
    {
        dlclose(handle);
    }
}

TEST(CIniFileManagerProxyLoad, LoadsFromAGivenFolderWithOrWithoutTrailingSeparator)
{
    for (const std::string& folder : {OrbTest::GetTestBinaryFolder(), OrbTest::GetTestBinaryFolder() + "/"})
    {
        CIniFileManagerProxy proxy;
        EXPECT_EQ(proxy.Load(Wide(folder)), Orb::S_OK) << folder;
        EXPECT_TRUE(proxy.IsComplete());
    }
}

TEST(CIniFileManagerProxyLoad, UnloadReleasesTheLibraryOnce)
{
    CIniFileManagerProxy proxy;
    // Unload with nothing loaded answers S_FALSE, and so does a second Unload after the first.
    EXPECT_EQ(proxy.Unload(), Orb::S_FALSE);
    ASSERT_EQ(proxy.Load(WString()), Orb::S_OK);
    EXPECT_EQ(proxy.Unload(), Orb::S_OK);
    EXPECT_FALSE(proxy.IsLoaded());
    EXPECT_EQ(proxy.Unload(), Orb::S_FALSE);
    int32_t value = 0;
    // After Unload the call fails and writes the default into the out value.
    EXPECT_EQ(proxy.GetIniValueInt(1, Wide("Key"), 9, value), Orb::E_FAIL);
    EXPECT_EQ(value, 9);
    // And it can be loaded again.
    EXPECT_EQ(proxy.Load(WString()), Orb::S_OK);
}

TEST(CIniFileManagerProxyLoad, MissingLibraryFails)
{
    OrbTest::TemporaryFolder empty;
    ASSERT_FALSE(empty.GetPath().empty());
    CIniFileManagerProxy proxy;
    // A folder without the library fails and leaves nothing loaded, so a second Load fails the
    // same way and Unload has nothing to release.
    EXPECT_EQ(proxy.Load(Wide(empty.GetPath())), Orb::E_FAIL);
    EXPECT_FALSE(proxy.IsLoaded());
    EXPECT_EQ(proxy.Load(Wide(empty.GetPath())), Orb::E_FAIL);
    EXPECT_EQ(proxy.Unload(), Orb::S_FALSE);
}

// A library that lacks exports: those it has work, the others fail as when nothing is loaded, and a
// later Load does not take it for a complete one.
TEST(CIniFileManagerProxyLoad, PartialLibraryIsNeverLoadedAlready)
{
    CIniFileManagerProxy proxy;
    const WString scripted = Wide(OrbTest::GetScriptedLibraryFolder());
    // Load reports E_FAIL yet keeps the library loaded, so its exported functions still answer.
    // Handle 7 and value 42 come from the scripted OpenIniFile and GetIniValueInt.
    EXPECT_EQ(proxy.Load(scripted), Orb::E_FAIL);
    EXPECT_TRUE(proxy.IsLoaded());
    EXPECT_FALSE(proxy.IsComplete());

    int32_t handle = -1;
    EXPECT_EQ(proxy.OpenIniFile(Wide("some.ini"), Wide("1_0_0"), Wide("Product"), handle), Orb::S_OK);
    EXPECT_EQ(handle, 7);
    int32_t value = 0;
    EXPECT_EQ(proxy.GetIniValueInt(handle, Wide("answer"), 5, value), Orb::S_OK);
    EXPECT_EQ(value, 42);
    // SetIniValueInt, WriteIniFile, DoesNodeExist and GetKeyCount are not exported, so they fail
    // as with nothing loaded, and the count is set to 0.
    EXPECT_EQ(proxy.SetIniValueInt(handle, Wide("answer"), 1), Orb::E_FAIL);
    EXPECT_EQ(proxy.WriteIniFile(handle), Orb::E_FAIL);
    EXPECT_FALSE(proxy.DoesNodeExist(handle, WString()));
    int32_t count = 3;
    EXPECT_EQ(proxy.GetKeyCount(handle, WString(), count), Orb::E_FAIL);
    EXPECT_EQ(count, 0);

    // A partial library never counts as loaded already: Load tries again and fails again.
    EXPECT_EQ(proxy.Load(scripted), Orb::E_FAIL);
    EXPECT_FALSE(proxy.IsComplete());
    // The complete library replaces the partial one.
    EXPECT_EQ(proxy.Load(Wide(OrbTest::GetTestBinaryFolder())), Orb::S_OK);
    EXPECT_TRUE(proxy.IsComplete());
    EXPECT_EQ(proxy.Load(Wide(OrbTest::GetTestBinaryFolder())), Orb::S_FALSE);
}

// The three text reads against every answer the scripted library gives.
enum class Read
{
    Value,
    KeyName,
    ArrayItem,
};

struct TextReadCase
{
    // Suffix of the generated test name.
    const char* name;
    // Key or node path that the scripted library reads as its script.
    const char* script;
    // Expected return of the read.
    int32_t result;
    std::u16string text; // what the out text holds afterwards; u"<default>" for the read's default
    // How many text reads the scripted library counts for this one call.
    int32_t calls;
};

// Prints only the case name, so gtest shows it instead of the struct's bytes.
void PrintTo(const TextReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Stands for the read's default in expected texts. For value reads this is the default passed to
// GetIniValueStr; for the other two reads it is the empty text.
const std::u16string kDefault = u"<default>";

class ScriptedTextRead : public testing::TestWithParam<std::tuple<Read, TextReadCase>>
{
protected:
    void SetUp() override
    {
        // The scripted library lacks some exports, so E_FAIL is the expected result, but the
        // library stays loaded.
        ASSERT_EQ(mProxy.Load(Wide(OrbTest::GetScriptedLibraryFolder())), Orb::E_FAIL);
        // With RTLD_NOLOAD this returns the copy the proxy loaded, so the counter read below is
        // the one the proxy's calls raise.
        mLibrary = dlopen((OrbTest::GetScriptedLibraryFolder() + "/libIniFileManager.so").c_str(),
                          RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(mLibrary, nullptr);
        // The counter is global to the library and never reset, so the test compares its value
        // before and after each read.
        mCalls = reinterpret_cast<int32_t (*)()>(dlsym(mLibrary, "ScriptedTextReadCalls"));
        ASSERT_NE(mCalls, nullptr);
    }

    void TearDown() override
    {
        // Closes only the reference that NOLOAD added; the proxy still holds its own.
        if (mLibrary != nullptr)
        {
            dlclose(mLibrary);
        }
    }

    CIniFileManagerProxy mProxy;
    void* mLibrary = nullptr;
    int32_t (*mCalls)() = nullptr;
};

TEST_P(ScriptedTextRead, ReadsWithinTheBufferAndRetriesOnlyWithASensibleSize)
{
    const auto& [read, c] = GetParam();
    const int32_t callsBefore = mCalls();
    const WString script = Wide(c.script);
    // Starts non-empty, so a read that leaves its out text untouched shows as stale.
    WString text = Wide("stale");
    int32_t result = 0;
    // Stays empty for key-name and array-item reads, which take no default.
    std::u16string expectedDefault;
    switch (read)
    {
    case Read::Value:
        // Handle 7 matches the scripted OpenIniFile, and the scripted reads ignore it.
        result = mProxy.GetIniValueStr(7, script, WString(kDefault.c_str()), text);
        expectedDefault = kDefault;
        break;
    case Read::KeyName:
        result = mProxy.GetKeyNameAt(7, script, 0, text);
        break;
    case Read::ArrayItem:
        result = mProxy.GetArrayItemAt(7, script, 0, text);
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Text(text), c.text == kDefault ? expectedDefault : c.text);
    EXPECT_EQ(mCalls() - callsBefore, c.calls);
}

// Builds names such as Value_Fits from the read kind and the case name; the array must follow the
// enum's order.
std::string TextReadCaseName(const testing::TestParamInfo<std::tuple<Read, TextReadCase>>& info)
{
    static const char* const reads[] = {"Value", "KeyName", "ArrayItem"};
    return std::string(reads[static_cast<int>(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

// The first buffer holds 1024 bytes. size:1023 needs 1024 with the terminator and fits in one
// call, while size:1024 needs 1025 and takes one retry at the asked size. A needed size of zero, a
// negative one, or 1048577 and up fails without a retry, and a second too-small answer is returned
// as it is. An unterminated answer keeps all 1024 bytes of the first buffer but only 1999 of a
// 2000-byte retry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedTextRead,
    testing::Combine(
        testing::Values(Read::Value, Read::KeyName, Read::ArrayItem),
        testing::Values(
            TextReadCase{"Fits", "size:10", 0, std::u16string(10, u'x'), 1},
            TextReadCase{"Exactly1023BytesInOneCall", "size:1023", 0, std::u16string(1023, u'x'), 1},
            TextReadCase{"1024BytesThroughTheRetry", "size:1024", 0, std::u16string(1024, u'x'), 2},
            TextReadCase{"LongTextThroughTheRetry", "size:70000", 0, std::u16string(70000, u'x'), 2},
            TextReadCase{"Utf8ComesBackAsUtf16", "utf8", 0, u"h\u00E9t\U0001F600", 1},
            TextReadCase{"InvalidUtf8IsAFailureNotACutText", "not-utf8", Orb::E_FAIL, kDefault, 1},
            TextReadCase{"Utf8CutOffAtTheEndIsAFailure", "cut-utf8", Orb::E_FAIL, kDefault, 1},
            TextReadCase{"FailureKeepsTheDefault", "fail", INI_ERROR_NOT_A_NUMBER, kDefault, 1},
            TextReadCase{"NeededSizeZeroIsAFailure", "needed:0", Orb::E_FAIL, kDefault, 1},
            TextReadCase{"NegativeNeededSizeIsAFailure", "needed:-5", Orb::E_FAIL, kDefault, 1},
            TextReadCase{"AbsurdNeededSizeIsAFailure", "needed:2147483647", Orb::E_FAIL, kDefault, 1},
            TextReadCase{"NeededSizeJustOverTheLimitIsAFailure", "needed:1048577", Orb::E_FAIL, kDefault, 1},
            TextReadCase{"SecondTooSmallAnswerIsReturned", "needed:1", INI_ERROR_BUFFER_TOO_SMALL, kDefault,
                         2},
            TextReadCase{"UnterminatedTextStaysInsideTheBuffer", "unterminated", 0,
                         std::u16string(1024, u'y'), 1},
            TextReadCase{"UnterminatedRetryIsCutAtTheLastByte", "unterminated-retry", 0,
                         std::u16string(1999, u'z'), 2},
            TextReadCase{"FailedRetryKeepsTheDefault", "retry-fails", INI_ERROR_IO, kDefault, 2})),
    TextReadCaseName);

// With nothing loaded every operation fails at once and leaves its out values at their defaults.
TEST(CIniFileManagerProxyNotLoaded, EveryOperationFailsWithDefaults)
{
    CIniFileManagerProxy proxy;
    int32_t handle = 99;
    EXPECT_EQ(proxy.OpenIniFile(Wide("/tmp/x.ini"), Wide("1_0_0"), Wide("P"), handle), Orb::E_FAIL);
    // A failed open writes 0 into the handle.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(proxy.WriteIniFile(1), Orb::E_FAIL);
    EXPECT_EQ(proxy.CloseIniFile(1, 0), Orb::E_FAIL);
    EXPECT_FALSE(proxy.DoesNodeExist(1, WString()));
    int32_t value = 0;
    EXPECT_EQ(proxy.GetIniValueInt(1, Wide("CurrentSkinIndex"), 3, value), Orb::E_FAIL);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(proxy.SetIniValueInt(1, Wide("CurrentSkinIndex"), 3), Orb::E_FAIL);
    WString text = Wide("stale");
    EXPECT_EQ(proxy.GetIniValueStr(1, Wide("PresetLastFolderPath"), Wide("/home"), text), Orb::E_FAIL);
    // GetIniValueStr hands back its default, while the key-name and array-item reads, which have
    // none, clear the text.
    EXPECT_EQ(Text(text), u"/home");
    EXPECT_EQ(proxy.SetIniValueStr(1, Wide("PresetLastFolderPath"), Wide("/x")), Orb::E_FAIL);
    int32_t count = 5;
    EXPECT_EQ(proxy.GetKeyCount(1, WString(), count), Orb::E_FAIL);
    EXPECT_EQ(count, 0);
    text = Wide("stale");
    EXPECT_EQ(proxy.GetKeyNameAt(1, WString(), 0, text), Orb::E_FAIL);
    EXPECT_EQ(Text(text), u"");
    count = 5;
    EXPECT_EQ(proxy.GetArrayCount(1, Wide("Files"), count), Orb::E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(proxy.SetArrayCount(1, Wide("Files"), 2), Orb::E_FAIL);
    text = Wide("stale");
    EXPECT_EQ(proxy.GetArrayItemAt(1, Wide("Files"), 0, text), Orb::E_FAIL);
    EXPECT_EQ(Text(text), u"");
    EXPECT_EQ(proxy.SetArrayItemAt(1, Wide("Files"), 0, Wide("a")), Orb::E_FAIL);
    EXPECT_EQ(proxy.RemoveArrayItemAt(1, Wide("Files"), 0), Orb::E_FAIL);
}

// The real settings library behind the client: a settings file in a private folder.
class CIniFileManagerProxySettings : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(mFolder.GetPath().empty());
        ASSERT_EQ(mProxy.Load(WString()), Orb::S_OK);
        mPath = Wide(mFolder.GetPath() + "/UserSettings.ini");
        ASSERT_EQ(mProxy.OpenIniFile(mPath, Wide("1_0_0"), Wide("Tavik Rededaze Program Editor"), mHandle),
                  Orb::S_OK);
        // A usable handle is non-zero; 0 is what a failed open writes.
        ASSERT_NE(mHandle, 0);
    }

    // Closes the file, unloads the library, then loads it and opens the file again, so later reads
    // come from the reopened file and not from the earlier handle.
    void Reopen()
    {
        ASSERT_EQ(mProxy.CloseIniFile(mHandle, 0), Orb::S_OK);
        ASSERT_EQ(mProxy.Unload(), Orb::S_OK);
        ASSERT_EQ(mProxy.Load(WString()), Orb::S_OK);
        ASSERT_EQ(mProxy.OpenIniFile(mPath, Wide("1_0_0"), Wide("Tavik Rededaze Program Editor"), mHandle),
                  Orb::S_OK);
    }

    OrbTest::TemporaryFolder mFolder;
    CIniFileManagerProxy mProxy;
    WString mPath;
    int32_t mHandle = 0;
};

TEST_F(CIniFileManagerProxySettings, ValuesSurviveClosingWithoutAnExplicitWrite)
{
    ASSERT_EQ(mProxy.SetIniValueInt(mHandle, Wide("CurrentSkinIndex"), 2), Orb::S_OK);
    ASSERT_EQ(
        mProxy.SetIniValueStr(mHandle, Wide("PresetLastFolderPath"), WString(u"/home/\u00E9\U0001F600")),
        Orb::S_OK);
    // A key below a path creates the nodes Window and Window/Main.
    ASSERT_EQ(mProxy.SetIniValueStr(mHandle, Wide("Window/Main/Title"), Wide("x")), Orb::S_OK);
    Reopen();

    int32_t skin = 0;
    EXPECT_EQ(mProxy.GetIniValueInt(mHandle, Wide("CurrentSkinIndex"), 0, skin), Orb::S_OK);
    EXPECT_EQ(skin, 2);
    WString folder;
    EXPECT_EQ(mProxy.GetIniValueStr(mHandle, Wide("PresetLastFolderPath"), WString(), folder), Orb::S_OK);
    EXPECT_EQ(Text(folder), u"/home/\u00E9\U0001F600");
    EXPECT_TRUE(mProxy.DoesNodeExist(mHandle, Wide("Window/Main")));
    EXPECT_FALSE(mProxy.DoesNodeExist(mHandle, Wide("Window/Other")));

    int32_t count = 0;
    EXPECT_EQ(mProxy.GetKeyCount(mHandle, WString(), count), Orb::S_OK);
    // The root counts two keys, with the Window node not among them, and index 1 names the second
    // key set.
    EXPECT_EQ(count, 2);
    WString name;
    EXPECT_EQ(mProxy.GetKeyNameAt(mHandle, WString(), 1, name), Orb::S_OK);
    EXPECT_EQ(Text(name), u"PresetLastFolderPath");
}

TEST_F(CIniFileManagerProxySettings, MissingKeysReadAsTheDefault)
{
    int32_t value = 0;
    EXPECT_EQ(mProxy.GetIniValueInt(mHandle, Wide("CurrentSkinIndex"), 4, value), Orb::S_OK);
    EXPECT_EQ(value, 4);
    WString text;
    EXPECT_EQ(mProxy.GetIniValueStr(mHandle, Wide("PresetLastFolderPath"), WString(u"d\u00E9faut"), text),
              Orb::S_OK);
    EXPECT_EQ(Text(text), u"d\u00E9faut");
}

TEST_F(CIniFileManagerProxySettings, LongTextsAreReadWhole)
{
    // Each é takes two UTF-8 bytes, so every length here goes past the 1024-byte first buffer;
    // 300000 characters make 600000 bytes.
    for (size_t length : {size_t(1023), size_t(1024), size_t(5000), size_t(300000)})
    {
        const std::u16string value(length, u'\u00E9'); // two UTF-8 bytes each
        ASSERT_EQ(mProxy.SetIniValueStr(mHandle, Wide("Long"), WString(value.c_str())), Orb::S_OK);
        WString text;
        EXPECT_EQ(mProxy.GetIniValueStr(mHandle, Wide("Long"), WString(), text), Orb::S_OK) << length;
        EXPECT_EQ(Text(text), value) << length;
    }
    // 1023 bytes and the terminator fit the first buffer exactly.
    const std::string bytes1023(1023, 'a');
    ASSERT_EQ(mProxy.SetIniValueStr(mHandle, Wide("Edge"), Wide(bytes1023)), Orb::S_OK);
    WString text;
    EXPECT_EQ(mProxy.GetIniValueStr(mHandle, Wide("Edge"), WString(), text), Orb::S_OK);
    EXPECT_EQ(text.GetLength(), 1023u);
}

TEST_F(CIniFileManagerProxySettings, ArraysGrowShrinkAndLoseItems)
{
    const WString files = Wide("Recent/Files");
    // The count is set to 2, then writing index 2 grows the array to three items.
    ASSERT_EQ(mProxy.SetArrayCount(mHandle, files, 2), Orb::S_OK);
    ASSERT_EQ(mProxy.SetArrayItemAt(mHandle, files, 0, Wide("/a.tvk")), Orb::S_OK);
    ASSERT_EQ(mProxy.SetArrayItemAt(mHandle, files, 1, WString(u"/\u00E9.tvk")), Orb::S_OK);
    ASSERT_EQ(mProxy.SetArrayItemAt(mHandle, files, 2, Wide("/c.tvk")), Orb::S_OK);
    Reopen();

    int32_t count = 0;
    EXPECT_EQ(mProxy.GetArrayCount(mHandle, files, count), Orb::S_OK);
    EXPECT_EQ(count, 3);
    // Removing item 0 moves the others down, so index 0 now reads the second file.
    EXPECT_EQ(mProxy.RemoveArrayItemAt(mHandle, files, 0), Orb::S_OK);
    WString item;
    EXPECT_EQ(mProxy.GetArrayItemAt(mHandle, files, 0, item), Orb::S_OK);
    EXPECT_EQ(Text(item), u"/\u00E9.tvk");
    // An index past the end fails with a negative result and clears the out text.
    EXPECT_LT(mProxy.GetArrayItemAt(mHandle, files, 5, item), 0);
    EXPECT_EQ(Text(item), u"");
}

TEST_F(CIniFileManagerProxySettings, FailuresOfTheLibraryReachTheCaller)
{
    WString text = Wide("kept");
    EXPECT_EQ(mProxy.SetIniValueStr(mHandle, Wide("Word"), Wide("not a number")), Orb::S_OK);
    int32_t value = 0;
    // The library's own error codes reach the caller instead of E_FAIL: here the text is not a
    // number, and next the handle is unknown.
    EXPECT_EQ(mProxy.GetIniValueInt(mHandle, Wide("Word"), 6, value), INI_ERROR_NOT_A_NUMBER);
    EXPECT_EQ(mProxy.GetIniValueStr(mHandle + 1000, Wide("Word"), Wide("d"), text), INI_ERROR_INVALID_HANDLE);
    // The failed read leaves the default, not the earlier text.
    EXPECT_EQ(Text(text), u"d");

    int32_t handle = 5;
    EXPECT_LT(
        mProxy.OpenIniFile(Wide(mFolder.GetPath() + "/missing/folder.ini"), Wide("1_0_0"), Wide("P"), handle),
        0);
    // An open that fails inside the library also writes 0 into the handle.
    EXPECT_EQ(handle, 0);
}

} // namespace

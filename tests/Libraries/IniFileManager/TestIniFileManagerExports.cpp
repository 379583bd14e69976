// The library's exports as the settings client calls them: handles, argument checks, the text-read
// contract ("buffer too small" with the size needed) and the open results.
#include "Support/IniLibrary.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/stat.h>

namespace IniFileTest
{
namespace
{

using ExportsTest = IniFileFixture;

// Compares the dynamic symbols the library file at ini->path defines with this exact set, so an
// export added or dropped anywhere fails here until the set is changed to match.
TEST_F(ExportsTest, LibraryExportsExactlyTheFifteenEntryPoints)
{
    const std::set<std::string> expected{
        "OpenIniFile",    "WriteIniFile",   "CloseIniFile",   "DoesNodeExist",  "GetIniValueInt",
        "SetIniValueInt", "GetIniValueStr", "SetIniValueStr", "GetKeyCount",    "GetKeyNameAt",
        "GetArrayCount",  "SetArrayCount",  "GetArrayItemAt", "SetArrayItemAt", "RemoveArrayItemAt"};
    EXPECT_EQ(DefinedDynamicSymbols(ini->path), expected);
}

// Every handle-taking export against a handle that is not open: a clear result, outs at their
// defaults, nothing touched.
struct HandleCall
{
    // Label put into SCOPED_TRACE, so a failure names the export that did not refuse the handle.
    const char* name;
    // Runs one export with the given handle and returns its result code; lambdas for exports with
    // out parameters also check that those outs were reset.
    std::function<int32_t(const IniLibrary&, int32_t)> call;
};

// Holds one entry for each handle-taking export except DoesNodeExist, which returns a bool rather
// than a result code and is checked on its own in the loop.
std::vector<HandleCall> HandleCalls()
{
    return {
        {"WriteIniFile", [](const IniLibrary& ini, int32_t h) { return ini.WriteIniFile(h); }},
        {"CloseIniFile", [](const IniLibrary& ini, int32_t h) { return ini.CloseIniFile(h, 1); }},
        {"GetIniValueInt",
         [](const IniLibrary& ini, int32_t h)
         {
             // Starts at 1234, not 77, so the check below proves the refused call wrote the
             // default rather than leaving the value alone.
             int32_t value = 1234;
             const int32_t result = ini.GetIniValueInt(h, "Key", 77, &value);
             EXPECT_EQ(value, 77);
             return result;
         }},
        {"SetIniValueInt", [](const IniLibrary& ini, int32_t h) { return ini.SetIniValueInt(h, "Key", 5); }},
        {"GetIniValueStr",
         [](const IniLibrary& ini, int32_t h)
         {
             // Buffer and needed hold stale contents; a refused handle must still clear the first
             // byte and set needed to 0.
             char buffer[16] = "stale";
             int32_t needed = 99;
             const int32_t result = ini.GetIniValueStr(h, "Key", "default", buffer, sizeof buffer, &needed);
             EXPECT_STREQ(buffer, "");
             EXPECT_EQ(needed, 0);
             return result;
         }},
        {"SetIniValueStr",
         [](const IniLibrary& ini, int32_t h) { return ini.SetIniValueStr(h, "Key", "v"); }},
        {"GetKeyCount",
         [](const IniLibrary& ini, int32_t h)
         {
             // Starts at 9 so the check shows that a refused call writes 0 to the count.
             int32_t count = 9;
             const int32_t result = ini.GetKeyCount(h, "", &count);
             EXPECT_EQ(count, 0);
             return result;
         }},
        {"GetKeyNameAt",
         [](const IniLibrary& ini, int32_t h)
         {
             char buffer[16] = "stale";
             int32_t needed = 99;
             // For this export only the buffer is checked after the refusal; needed is not.
             const int32_t result = ini.GetKeyNameAt(h, "", 0, buffer, sizeof buffer, &needed);
             EXPECT_STREQ(buffer, "");
             return result;
         }},
        {"GetArrayCount",
         [](const IniLibrary& ini, int32_t h)
         {
             int32_t count = 9;
             const int32_t result = ini.GetArrayCount(h, "List", &count);
             EXPECT_EQ(count, 0);
             return result;
         }},
        {"SetArrayCount", [](const IniLibrary& ini, int32_t h) { return ini.SetArrayCount(h, "List", 2); }},
        {"GetArrayItemAt",
         [](const IniLibrary& ini, int32_t h)
         {
             char buffer[16] = "stale";
             int32_t needed = 99;
             const int32_t result = ini.GetArrayItemAt(h, "List", 0, buffer, sizeof buffer, &needed);
             EXPECT_STREQ(buffer, "");
             return result;
         }},
        {"SetArrayItemAt",
         [](const IniLibrary& ini, int32_t h) { return ini.SetArrayItemAt(h, "List", 0, "x"); }},
        {"RemoveArrayItemAt",
         [](const IniLibrary& ini, int32_t h) { return ini.RemoveArrayItemAt(h, "List", 0); }},
    };
}

TEST_F(ExportsTest, HandlesThatAreNotOpenAreRefused)
{
    const std::string path = folder.File("settings.ini");
    const int32_t open = Open(path);
    ASSERT_EQ(ini->SetIniValueStr(open, "List", "kept"), INI_OK);
    // Snapshot taken after a real change has been saved; compared at the end to show that no
    // refused call wrote to the file.
    const std::optional<std::string> before = ReadFileBytes(path);

    int32_t closed = 0;
    // Gives a handle number that was valid once; closing it with flag 0 writes nothing, which the
    // final check that other.ini does not exist relies on.
    ASSERT_EQ(ini->OpenIniFile(folder.File("other.ini").c_str(), "1_0_0", "Product", &closed), INI_OK);
    ASSERT_EQ(ini->CloseIniFile(closed, 0), INI_OK);

    // Tries zero, minus one, both extremes, a number far from the live handle and a handle that
    // has been closed; each must be refused for every export.
    for (const int32_t handle : {0, -1, INT32_MIN, INT32_MAX, open + 1000, closed})
    {
        for (const HandleCall& call : HandleCalls())
        {
            SCOPED_TRACE(std::string(call.name) + " with handle " + std::to_string(handle));
            EXPECT_EQ(call.call(*ini, handle), INI_ERROR_INVALID_HANDLE);
        }
        // DoesNodeExist has no result code, so on a handle that is not open it must simply answer
        // false.
        EXPECT_FALSE(ini->DoesNodeExist(handle, ""));
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(folder.File("other.ini")));
    // The live handle must still read its value after all the refused calls.
    EXPECT_EQ(Value(open, "List"), "kept");
}

TEST_F(ExportsTest, ClosedHandleStaysClosedAndOtherHandlesOnTheFileGoOn)
{
    const std::string path = folder.File("settings.ini");
    int32_t first = 0;
    int32_t second = 0;
    ASSERT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &first), INI_OK);
    ASSERT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &second), INI_OK);
    // Only second goes into openHandles; first is closed by the test itself.
    openHandles.push_back(second);
    EXPECT_NE(first, 0);
    // Two opens of the same path give two different handle numbers.
    EXPECT_NE(first, second);

    // Both handles reach the same settings: a change through one is seen through the other.
    ASSERT_EQ(ini->SetIniValueInt(first, "Shared", 7), INI_OK);
    int32_t value = 0;
    EXPECT_EQ(ini->GetIniValueInt(second, "Shared", 0, &value), INI_OK);
    EXPECT_EQ(value, 7);

    EXPECT_EQ(ini->CloseIniFile(first, 0), INI_OK);
    // Closing first a second time is refused and leaves second open, as the successful set through
    // second then shows.
    EXPECT_EQ(ini->CloseIniFile(first, 0), INI_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ini->SetIniValueInt(first, "Shared", 8), INI_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ini->SetIniValueInt(second, "Shared", 9), INI_OK);

    // A handle opened after every other one closed reads the file again.
    EXPECT_EQ(ini->CloseIniFile(second, 0), INI_OK);
    // Cleared because second was closed just above.
    openHandles.clear();
    // Opened only after every handle on the path is closed, so the 9 saved through second can only
    // come from the file itself; third also differs from both closed handle numbers.
    const int32_t third = Open(path);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(ini->GetIniValueInt(third, "Shared", 0, &value), INI_OK);
    EXPECT_EQ(value, 9);
}

TEST_F(ExportsTest, MissingPointersAndMalformedArgumentsAreRefused)
{
    const std::string path = folder.File("settings.ini");
    const int32_t handle = Open(path);
    char buffer[8] = "stale";
    // Preset to 5 so each refusal shows whether it resets the out it was given.
    int32_t out = 5;

    EXPECT_EQ(ini->OpenIniFile(nullptr, "1_0_0", "Product", &out), INI_ERROR_INVALID_ARGUMENT);
    // A failed open writes 0 to the handle out even when the path is null.
    EXPECT_EQ(out, 0);
    EXPECT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", nullptr), INI_ERROR_INVALID_ARGUMENT);
    // An empty path is refused just as a null one is.
    EXPECT_EQ(ini->OpenIniFile("", "1_0_0", "Product", &out), INI_ERROR_INVALID_ARGUMENT);

    EXPECT_EQ(ini->GetIniValueInt(handle, nullptr, 3, &out), INI_ERROR_INVALID_ARGUMENT);
    // With a null key the int out still receives the default 3.
    EXPECT_EQ(out, 3);
    EXPECT_EQ(ini->GetIniValueInt(handle, "Key", 3, nullptr), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->SetIniValueInt(handle, nullptr, 1), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->SetIniValueStr(handle, "Key", nullptr), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->SetIniValueStr(handle, nullptr, "v"), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->GetIniValueStr(handle, nullptr, "d", buffer, sizeof buffer, &out),
              INI_ERROR_INVALID_ARGUMENT);
    // The text buffer is cleared even when the path argument is null.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ini->GetKeyCount(handle, nullptr, &out), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->GetKeyCount(handle, "", nullptr), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->GetKeyNameAt(handle, nullptr, 0, buffer, sizeof buffer, &out), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->GetArrayCount(handle, nullptr, &out), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->GetArrayCount(handle, "List", nullptr), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->SetArrayCount(handle, nullptr, 1), INI_ERROR_INVALID_ARGUMENT);
    // A negative count is refused even though every pointer is valid.
    EXPECT_EQ(ini->SetArrayCount(handle, "List", -1), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->GetArrayItemAt(handle, nullptr, 0, buffer, sizeof buffer, &out),
              INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->SetArrayItemAt(handle, nullptr, 0, "v"), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->SetArrayItemAt(handle, "List", 0, nullptr), INI_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ini->RemoveArrayItemAt(handle, nullptr, 0), INI_ERROR_INVALID_ARGUMENT);
    // DoesNodeExist answers false for a null path instead of reporting an error.
    EXPECT_FALSE(ini->DoesNodeExist(handle, nullptr));

    // None of that created the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The three text reads share one contract; each case stores a text, then reads it back through
// the export under test with buffers around the size it needs.
struct TextReadCase
{
    // Printed by PrintTo and used as the instance name suffix.
    const char* name;
    // Selects which export Store writes through and which Read calls.
    TextRead kind;
    // Lets gtest show the case name in failure messages instead of the struct's raw bytes.
    friend void PrintTo(const TextReadCase& value, std::ostream* out) { *out << value.name; }
};

class TextReadContractTest : public IniFileFixture, public ::testing::WithParamInterface<TextReadCase>
{
protected:
    // Stores text in the node where the read under test finds it (as the node's first key, as
    // the value or first item of its key "Key"); returns the path to read.
    std::string Store(int32_t handle, const std::string& text, const std::string& node = "Node")
    {
        // Value and KeyName return inside the switch; ArrayItem breaks out to the shared call
        // after it, so every path of the function ends in a return.
        switch (GetParam().kind)
        {
        case TextRead::Value:
            EXPECT_EQ(ini->SetIniValueStr(handle, (node + "/Key").c_str(), text.c_str()), INI_OK);
            return node + "/Key";
        case TextRead::KeyName:
            // For KeyName the text itself becomes a key name under node with the value "v", and
            // the node is returned because key 0 of that node is what gets read.
            EXPECT_EQ(ini->SetIniValueStr(handle, (node + "/" + text).c_str(), "v"), INI_OK);
            return node;
        case TextRead::ArrayItem:
            break;
        }
        EXPECT_EQ(ini->SetArrayItemAt(handle, (node + "/Key").c_str(), 0, text.c_str()), INI_OK);
        return node + "/Key";
    }

    // Calls the export under test on index 0 for the indexed reads, and with an empty default for
    // Value, which Store has already written.
    int32_t Read(int32_t handle, const char* path, char* buffer, int32_t size, int32_t* needed)
    {
        switch (GetParam().kind)
        {
        case TextRead::Value:
            return ini->GetIniValueStr(handle, path, "", buffer, size, needed);
        case TextRead::KeyName:
            return ini->GetKeyNameAt(handle, path, 0, buffer, size, needed);
        case TextRead::ArrayItem:
            break;
        }
        return ini->GetArrayItemAt(handle, path, 0, buffer, size, needed);
    }
};

TEST_P(TextReadContractTest, BufferTooSmallGivesTheSizeNeededAndWritesOnlyTheFirstByte)
{
    const int32_t handle = Open(folder.File("settings.ini"));
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e-\xE6\x97\xA5"; // "Grüße-日", 11 bytes
    const std::string stored = Store(handle, text);
    const char* path = stored.c_str();
    // Here size is 11, the text's bytes without the terminator, so each read must report needed as
    // 12.
    const auto size = static_cast<int32_t>(text.size());

    int32_t needed = -7;
    // A null buffer with size 0 acts as a size query: it gives BUFFER_TOO_SMALL and fills in
    // needed.
    EXPECT_EQ(Read(handle, path, nullptr, 0, &needed), INI_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, size + 1);

    // One byte short: only the first byte is written (cleared), nothing past it.
    std::vector<char> buffer(text.size() + 8, 'Z');
    needed = -7;
    // Passes 11, one byte short of the 12 needed.
    EXPECT_EQ(Read(handle, path, buffer.data(), size, &needed), INI_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, size + 1);
    EXPECT_EQ(buffer[0], '\0');
    // Every byte after index 0 must still be 'Z', so a partial copy of the text fails here.
    for (std::size_t i = 1; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 'Z') << "byte " << i;

    // Exactly the size needed: the text and its terminator, nothing after.
    std::fill(buffer.begin(), buffer.end(), 'Z');
    // Passes exactly 12 bytes, which must hold the text and its terminator.
    EXPECT_EQ(Read(handle, path, buffer.data(), size + 1, &needed), INI_OK);
    EXPECT_EQ(std::string(buffer.data()), text);
    EXPECT_EQ(needed, size + 1);
    // Bytes from index 12 on must be untouched.
    for (std::size_t i = text.size() + 1; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 'Z') << "byte " << i;

    // A null out size is allowed; a negative size or a missing buffer with a size is not.
    EXPECT_EQ(Read(handle, path, buffer.data(), size + 1, nullptr), INI_OK);
    // With a null needed, a size query still returns BUFFER_TOO_SMALL rather than an argument
    // error.
    EXPECT_EQ(Read(handle, path, nullptr, 0, nullptr), INI_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(Read(handle, path, buffer.data(), -1, &needed), INI_ERROR_INVALID_ARGUMENT);
    // A null buffer is accepted only together with size 0.
    EXPECT_EQ(Read(handle, path, nullptr, 16, &needed), INI_ERROR_INVALID_ARGUMENT);
}

TEST_P(TextReadContractTest, TextsAroundTheFirstBufferSizeAreReadWhole)
{
    const int32_t handle = Open(folder.File("settings.ini"));
    // 1023 bytes plus the terminator fit a 1024-byte buffer exactly; 1024 needs 1025 and does not;
    // 300000 is far past it.
    for (const std::size_t length : {std::size_t{1023}, std::size_t{1024}, std::size_t{300000}})
    {
        SCOPED_TRACE(length);
        std::string text(length, 'a');
        // Cycles through a to z so that any truncated or shifted bytes change the compared string.
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        // Each length is stored under its own node, so for KeyName the node holds only this key
        // and index 0 is it.
        const std::string stored = Store(handle, text, "Node" + std::to_string(length));
        const char* path = stored.c_str();

        std::vector<char> buffer(1024, 'Z');
        int32_t needed = 0;
        const int32_t first = Read(handle, path, buffer.data(), 1024, &needed);
        EXPECT_EQ(needed, static_cast<int32_t>(length + 1));
        // Only 1023 fits: 1023 + 1 = 1024, while 1024 + 1 = 1025 exceeds the buffer.
        EXPECT_EQ(first, length < 1024 ? INI_OK : INI_ERROR_BUFFER_TOO_SMALL);

        // Whatever the length, ReadText must return INI_OK with the whole text.
        const TextResult read = ReadText(*ini, GetParam().kind, handle, path);
        EXPECT_EQ(read.result, INI_OK);
        EXPECT_EQ(read.text, text);
    }
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(AllTextReads, TextReadContractTest,
                         ::testing::Values(TextReadCase{"Value", TextRead::Value},
                                           TextReadCase{"KeyName", TextRead::KeyName},
                                           TextReadCase{"ArrayItem", TextRead::ArrayItem}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportsTest, LongKeyNamesAreReadThroughTheRetry)
{
    const int32_t handle = Open(folder.File("settings.ini"));
    // A 5000-byte key name, longer than every 1024-byte buffer used above.
    const std::string name(5000, 'k');
    ASSERT_EQ(ini->SetIniValueStr(handle, ("Node/" + name).c_str(), "v"), INI_OK);
    // The last argument is the key index inside "Node".
    const TextResult read = ReadText(*ini, TextRead::KeyName, handle, "Node", 0);
    EXPECT_EQ(read.result, INI_OK);
    EXPECT_EQ(read.text, name);
}

TEST_F(ExportsTest, MissingKeysReadAsTheirDefaults)
{
    const int32_t handle = Open(folder.File("settings.ini"));
    int32_t value = 0;
    // A missing key is not an error: the call returns INI_OK and writes the default -5.
    EXPECT_EQ(ini->GetIniValueInt(handle, "CurrentSkinIndex", -5, &value), INI_OK);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(Value(handle, "Node/Missing", "fallback \xE2\x82\xAC"), "fallback \xE2\x82\xAC");
    // A null default reads back as an empty text.
    EXPECT_EQ(Value(handle, "Missing", nullptr), "");

    // The default goes through the same contract as a stored text.
    const std::string longDefault(2000, 'd');
    EXPECT_EQ(Value(handle, "Missing", longDefault.c_str()), longDefault);
}

struct OpenFailureCase
{
    const char* name;
    // Joined onto the fixture folder through folder.File.
    std::string relativePath;
    // Result code the open must return for this path.
    int32_t expected;
    friend void PrintTo(const OpenFailureCase& value, std::ostream* out) { *out << value.name; }
};

class OpenFailureTest : public IniFileFixture, public ::testing::WithParamInterface<OpenFailureCase>
{
};

TEST_P(OpenFailureTest, GivesNoHandleAndCreatesNothing)
{
    // Creates the subfolder and plain file that the FolderInsteadOfFile, FileAsFolder and
    // DotDotName paths point at.
    std::filesystem::create_directory(folder.Path() / "folder");
    WriteFileBytes(folder.File("plain"), "a=1\n");
    // A failed open must leave the folder entries unchanged, with no settings file and no
    // temporary left.
    const auto before = FolderEntries(folder.Path());
    // Preset to 42 so the check shows that a failed open writes 0.
    int32_t handle = 42;
    const std::string path = folder.File(GetParam().relativePath);
    EXPECT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &handle), GetParam().expected);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(FolderEntries(folder.Path()), before);
}

// Only the trailing slash counts as a malformed argument; a missing parent folder, a folder in
// place of a file, a file used as a folder, and a ".." name all give INI_ERROR_IO.
INSTANTIATE_TEST_SUITE_P(
    Paths, OpenFailureTest,
    ::testing::Values(OpenFailureCase{"MissingFolder", "missing/settings.ini", INI_ERROR_IO},
                      OpenFailureCase{"FolderInsteadOfFile", "folder", INI_ERROR_IO},
                      OpenFailureCase{"TrailingSlash", "settings.ini/", INI_ERROR_INVALID_ARGUMENT},
                      OpenFailureCase{"FileAsFolder", "plain/settings.ini", INI_ERROR_IO},
                      OpenFailureCase{"DotDotName", "folder/..", INI_ERROR_IO}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportsTest, RelativePathsAreFixedWhenOpened)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder is switched only around Open and restored at once, so the rest of the
    // test runs from the original folder.
    std::filesystem::current_path(folder.Path());
    const int32_t handle = Open("relative.ini");
    std::filesystem::current_path(previous);

    // The file stays where it was opened, whatever the current folder is now.
    ASSERT_EQ(ini->SetIniValueInt(handle, "Key", 1), INI_OK);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "relative.ini"));
    // Nothing appears under the restored current folder, so the path was resolved when the file
    // was opened.
    EXPECT_FALSE(std::filesystem::exists(previous / "relative.ini"));
}

TEST_F(ExportsTest, WriteAndCloseWithWriteRestoreAFileRemovedBehindTheLibrary)
{
    const std::string path = folder.File("settings.ini");
    int32_t handle = 0;
    ASSERT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &handle), INI_OK);
    ASSERT_EQ(ini->SetIniValueStr(handle, "Key", "value"), INI_OK);
    // Bytes of the first save, which both the explicit write and the close with the write flag
    // must reproduce.
    const std::optional<std::string> written = ReadFileBytes(path);
    ASSERT_TRUE(written);

    // The file is gone from disk while the handle still holds the settings in memory.
    std::filesystem::remove(path);
    // WriteIniFile writes even with no pending change, recreating the same bytes.
    EXPECT_EQ(ini->WriteIniFile(handle), INI_OK);
    EXPECT_EQ(ReadFileBytes(path), written);

    std::filesystem::remove(path);
    // Flag 1 makes the close write the file as well.
    EXPECT_EQ(ini->CloseIniFile(handle, 1), INI_OK);
    EXPECT_EQ(ReadFileBytes(path), written);

    // Closing without the write flag leaves the disk alone.
    ASSERT_EQ(ini->OpenIniFile(path.c_str(), "1_0_0", "Product", &handle), INI_OK);
    std::filesystem::remove(path);
    // Flag 0 closes without writing, so the removed file stays gone.
    EXPECT_EQ(ini->CloseIniFile(handle, 0), INI_OK);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace IniFileTest

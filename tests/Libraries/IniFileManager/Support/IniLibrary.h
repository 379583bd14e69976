// The settings library as the program uses it: loaded with dlopen from the test folder, its exports
// bound with dlsym. Plus the small file helpers the library's tests share.
#pragma once

#include "Libraries/IniFileManager/IniFileManagerExports.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace IniFileTest
{

struct IniLibrary
{
    // Loaded once per test process; null with a failure already recorded when loading failed.
    static const IniLibrary* Get();

    std::filesystem::path path;
    void* module = nullptr;
    OpenIniFileFunction OpenIniFile = nullptr;
    WriteIniFileFunction WriteIniFile = nullptr;
    CloseIniFileFunction CloseIniFile = nullptr;
    DoesNodeExistFunction DoesNodeExist = nullptr;
    GetIniValueIntFunction GetIniValueInt = nullptr;
    SetIniValueIntFunction SetIniValueInt = nullptr;
    GetIniValueStrFunction GetIniValueStr = nullptr;
    SetIniValueStrFunction SetIniValueStr = nullptr;
    GetKeyCountFunction GetKeyCount = nullptr;
    GetKeyNameAtFunction GetKeyNameAt = nullptr;
    GetArrayCountFunction GetArrayCount = nullptr;
    SetArrayCountFunction SetArrayCount = nullptr;
    GetArrayItemAtFunction GetArrayItemAt = nullptr;
    SetArrayItemAtFunction SetArrayItemAt = nullptr;
    RemoveArrayItemAtFunction RemoveArrayItemAt = nullptr;
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

std::optional<std::string> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& contents);
// Names of the folder's entries, hidden ones included.
std::set<std::string> FolderEntries(const std::filesystem::path& folder);

// A text read the way the program does it: a 1024-byte buffer first, on "buffer too small" a second
// read into a buffer of the size the library asked for.
enum class TextRead
{
    Value,
    KeyName,
    ArrayItem
};
struct TextResult
{
    int32_t result = 0;
    std::string text;
};
TextResult ReadText(const IniLibrary& ini, TextRead kind, int32_t handle, const char* pathOrNode,
                    int32_t index = 0, const char* defaultText = "");

// A value that shows by itself whether it was written whole: its generation, ":", and a run of one
// letter whose length and letter depend on the generation (from about 100 bytes to 40 kB).
std::string GenerationPayload(int generation);
// The generation of a whole payload; nothing for a torn or foreign one.
std::optional<int> GenerationOfPayload(const std::string& payload);

// Names of the functions and objects a shared library exports (its defined dynamic symbols).
std::set<std::string> DefinedDynamicSymbols(const std::filesystem::path& library);

// Fixture: the library and a fresh folder; handles opened through Open are closed at the end.
class IniFileFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a file and expects success.
    int32_t Open(const std::string& path);
    std::string Value(int32_t handle, const char* keyPath, const char* defaultText = "");
    // The key names of a node and the items of an array, counted and then read one by one.
    std::vector<std::string> KeyNames(int32_t handle, const char* nodePath);
    std::vector<std::string> ArrayItems(int32_t handle, const char* keyPath);

    const IniLibrary* ini = nullptr;
    TemporaryFolder folder;
    std::vector<int32_t> openHandles;
};

} // namespace IniFileTest

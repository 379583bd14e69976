/*
 * Loads the settings library once by full path from ORB_TEST_BIN_DIR and binds its fifteen exports
 * into a shared IniLibrary, which IniFileFixture::SetUp fetches. Helpers around it create
 * temporary folders, read and write files byte for byte, list a folder, and read a library's
 * defined dynamic symbols straight from its ELF file. ReadText wraps the text getters' buffer
 * protocol: it tries a 1024-byte buffer first, then retries once at the size the library reports.
 * The fixture records every handle it opens and closes them in TearDown.
 */
#include "IniLibrary.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <dlfcn.h>
#include <elf.h>
#include <stdlib.h>

namespace IniFileTest
{

namespace
{

template <typename Function>
void Bind(void* module, const char* name, Function& function, std::string& missing)
{
    // Every name is bound even after one fails, and missing names are appended with a leading
    // space, so a single failure lists them all.
    function = reinterpret_cast<Function>(::dlsym(module, name));
    if (function == nullptr)
        missing += std::string(" ") + name;
}

IniLibrary* Load()
{
    const char* folder = std::getenv("ORB_TEST_BIN_DIR");
    if (folder == nullptr)
    {
        ADD_FAILURE() << "ORB_TEST_BIN_DIR is not set";
        return nullptr;
    }
    // The library is static, so the pointer Load returns stays valid for the whole process.
    static IniLibrary library;
    library.path = std::filesystem::path(folder) / "libIniFileManager.so";
    // By full path, as the program loads it: no search through other folders.
    library.module = ::dlopen(library.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library.module == nullptr)
    {
        ADD_FAILURE() << "cannot load " << library.path << ": " << ::dlerror();
        return nullptr;
    }
    std::string missing;
    Bind(library.module, "OpenIniFile", library.OpenIniFile, missing);
    Bind(library.module, "WriteIniFile", library.WriteIniFile, missing);
    Bind(library.module, "CloseIniFile", library.CloseIniFile, missing);
    Bind(library.module, "DoesNodeExist", library.DoesNodeExist, missing);
    Bind(library.module, "GetIniValueInt", library.GetIniValueInt, missing);
    Bind(library.module, "SetIniValueInt", library.SetIniValueInt, missing);
    Bind(library.module, "GetIniValueStr", library.GetIniValueStr, missing);
    Bind(library.module, "SetIniValueStr", library.SetIniValueStr, missing);
    Bind(library.module, "GetKeyCount", library.GetKeyCount, missing);
    Bind(library.module, "GetKeyNameAt", library.GetKeyNameAt, missing);
    Bind(library.module, "GetArrayCount", library.GetArrayCount, missing);
    Bind(library.module, "SetArrayCount", library.SetArrayCount, missing);
    Bind(library.module, "GetArrayItemAt", library.GetArrayItemAt, missing);
    Bind(library.module, "SetArrayItemAt", library.SetArrayItemAt, missing);
    Bind(library.module, "RemoveArrayItemAt", library.RemoveArrayItemAt, missing);
    if (!missing.empty())
    {
        ADD_FAILURE() << "exports missing from " << library.path << ":" << missing;
        return nullptr;
    }
    return &library;
}

} // namespace

const IniLibrary* IniLibrary::Get()
{
    // This function-local static runs Load once. A failed load is not retried, and every later Get
    // reports the failure again.
    static const IniLibrary* library = Load();
    if (library == nullptr)
        ADD_FAILURE() << "the settings library is not loaded";
    return library;
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ini-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it writes through pattern.data(). mPath
    // takes the created name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload keeps the destructor from throwing if the folder cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // nullopt tells a missing or unopenable file apart from an empty one.
    if (!in)
        return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void WriteFileBytes(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A failed ASSERT here only returns from this helper, and the caller carries on.
    ASSERT_TRUE(out.good()) << path;
}

std::set<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TextResult ReadText(const IniLibrary& ini, TextRead kind, int32_t handle, const char* pathOrNode,
                    int32_t index, const char* defaultText)
{
    // Text reads are dispatched by kind. ArrayItem breaks out of the switch to the final return,
    // so every path returns a value.
    const auto call = [&](char* buffer, int32_t size, int32_t* needed)
    {
        switch (kind)
        {
        case TextRead::Value:
            return ini.GetIniValueStr(handle, pathOrNode, defaultText, buffer, size, needed);
        case TextRead::KeyName:
            return ini.GetKeyNameAt(handle, pathOrNode, index, buffer, size, needed);
        case TextRead::ArrayItem:
            break;
        }
        return ini.GetArrayItemAt(handle, pathOrNode, index, buffer, size, needed);
    };
    TextResult read;
    std::vector<char> buffer(1024, '\0');
    int32_t needed = 0;
    read.result = call(buffer.data(), static_cast<int32_t>(buffer.size()), &needed);
    // The size the library asks for must be larger than the first buffer and no more than
    // INI_FILE_MAX_TEXT_SIZE. Otherwise the error result is returned as it is, with no retry.
    if (read.result == INI_ERROR_BUFFER_TOO_SMALL)
    {
        EXPECT_GT(needed, 1024);
        EXPECT_LE(needed, INI_FILE_MAX_TEXT_SIZE);
        if (needed <= 1024 || needed > INI_FILE_MAX_TEXT_SIZE)
            return read;
        buffer.assign(static_cast<std::size_t>(needed), '\0');
        // The retry uses exactly the requested size.
        read.result = call(buffer.data(), needed, &needed);
    }
    if (read.result == INI_OK)
    {
        // The text and its terminator fill exactly the size the library gave.
        EXPECT_EQ(std::strlen(buffer.data()) + 1, static_cast<std::size_t>(needed));
        read.text = buffer.data();
    }
    return read;
}

std::string GenerationPayload(int generation)
{
    // For example, generation 3 gives 100 + 23757 % 40000 = 23857 characters of 'd' after "3:".
    // Lengths run from 100 to 40099.
    const std::size_t length = 100 + static_cast<std::size_t>(generation) * 7919 % 40000;
    return std::to_string(generation) + ":" + std::string(length, static_cast<char>('a' + generation % 26));
}

std::optional<int> GenerationOfPayload(const std::string& payload)
{
    const std::size_t colon = payload.find(':');
    // Allowing at most nine digits keeps the number below 1,000,000,000, so the int cannot
    // overflow.
    if (colon == std::string::npos || colon == 0 || colon > 9)
        return std::nullopt;
    int generation = 0;
    for (std::size_t i = 0; i < colon; ++i)
    {
        if (payload[i] < '0' || payload[i] > '9')
            return std::nullopt;
        generation = generation * 10 + (payload[i] - '0');
    }
    // The whole payload is rebuilt and compared, so truncated or mixed text is rejected even when
    // its prefix parses.
    if (payload != GenerationPayload(generation))
        return std::nullopt;
    return generation;
}

std::set<std::string> DefinedDynamicSymbols(const std::filesystem::path& library)
{
    std::set<std::string> names;
    const std::optional<std::string> image = ReadFileBytes(library.string());
    if (!image || image->size() < sizeof(Elf64_Ehdr))
    {
        ADD_FAILURE() << "cannot read " << library;
        return names;
    }
    const auto readAt = [&](std::size_t offset, auto& value)
    {
        // The bounds check compares the remaining size rather than offset + size, so a huge offset
        // cannot wrap around.
        if (offset > image->size() || image->size() - offset < sizeof value)
            return false;
        std::memcpy(&value, image->data() + offset, sizeof value);
        return true;
    };
    Elf64_Ehdr header;
    readAt(0, header);
    // Only 64-bit ELF is parsed, because the Elf64 structures below assume that layout.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    {
        ADD_FAILURE() << library << " is not a 64-bit ELF file";
        return names;
    }
    for (unsigned i = 0; i < header.e_shnum; ++i)
    {
        Elf64_Shdr symbols;
        if (!readAt(header.e_shoff + i * sizeof(Elf64_Shdr), symbols))
            break;
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        Elf64_Shdr strings;
        // A dynamic symbol section's sh_link is the index of its string table section.
        if (!readAt(header.e_shoff + symbols.sh_link * sizeof(Elf64_Shdr), strings))
            break;
        // Entry 0 is skipped because ELF reserves it as the null symbol.
        for (std::size_t offset = sizeof(Elf64_Sym); offset + sizeof(Elf64_Sym) <= symbols.sh_size;
             offset += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol;
            if (!readAt(symbols.sh_offset + offset, symbol))
                break;
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined entries (imports) and local symbols are skipped, leaving the global and
            // weak symbols the file defines.
            if (symbol.st_shndx == SHN_UNDEF || binding == STB_LOCAL)
                continue;
            const std::size_t nameOffset = strings.sh_offset + symbol.st_name;
            if (nameOffset >= image->size())
                continue;
            // c_str stops at the first NUL, and std::string keeps a terminator after its last
            // byte, so a name running to the end of the image still ends inside the buffer.
            names.insert(std::string(image->c_str() + nameOffset));
        }
    }
    return names;
}

void IniFileFixture::SetUp()
{
    ini = IniLibrary::Get();
    if (ini == nullptr)
        FAIL() << "the settings library is unavailable";
}

void IniFileFixture::TearDown()
{
    if (ini == nullptr)
        return;
    for (const int32_t handle : openHandles)
        ini->CloseIniFile(handle, 0);
}

int32_t IniFileFixture::Open(const std::string& path)
{
    int32_t handle = 0;
    const int32_t result = ini->OpenIniFile(path.c_str(), "1_0_0", "Tavik Rededaze Program Editor", &handle);
    EXPECT_EQ(result, INI_OK) << path;
    EXPECT_NE(handle, 0);
    // Only non-zero handles are recorded, so TearDown never closes a handle that was never opened.
    if (handle != 0)
        openHandles.push_back(handle);
    return handle;
}

std::string IniFileFixture::Value(int32_t handle, const char* keyPath, const char* defaultText)
{
    const TextResult read = ReadText(*ini, TextRead::Value, handle, keyPath, 0, defaultText);
    EXPECT_EQ(read.result, INI_OK) << keyPath;
    return read.text;
}

namespace
{

std::vector<std::string> ReadEach(const IniLibrary& ini, TextRead kind, int32_t handle, const char* path,
                                  int32_t count)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < count; ++i)
        texts.push_back(ReadText(ini, kind, handle, path, i).text);
    return texts;
}

} // namespace

std::vector<std::string> IniFileFixture::KeyNames(int32_t handle, const char* nodePath)
{
    // The count starts at -1. A failed count call that leaves it unwritten makes ReadEach run no
    // times and return an empty list.
    int32_t count = -1;
    EXPECT_EQ(ini->GetKeyCount(handle, nodePath, &count), INI_OK);
    return ReadEach(*ini, TextRead::KeyName, handle, nodePath, count);
}

std::vector<std::string> IniFileFixture::ArrayItems(int32_t handle, const char* keyPath)
{
    int32_t count = -1;
    EXPECT_EQ(ini->GetArrayCount(handle, keyPath, &count), INI_OK);
    return ReadEach(*ini, TextRead::ArrayItem, handle, keyPath, count);
}

} // namespace IniFileTest

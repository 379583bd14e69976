// What the program-file tests share: a temporary folder removed with everything in it, whole-file
// reads and writes, and the crafted program files of data/program-files with the load result each
// must give (listed in its results.txt).
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ProgramFileTest
{

// Creates a uniquely named folder when constructed and deletes it, with everything in it, when
// destroyed. Copying is deleted so that only one object ever removes the folder.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp replaces the six trailing X characters in place, so the pattern has to be a
        // writable string. An unset or empty TMPDIR falls back to /tmp.
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/program-files-XXXXXX";
        // ADD_FAILURE is used because a constructor cannot use ASSERT. It marks the test as failed
        // and lets construction finish.
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "no temporary folder";
        mPath = pattern;
    }
    ~TemporaryFolder()
    {
        // The error_code overload reports failure through the code instead of throwing, so the
        // destructor cannot throw even when the folder is already gone.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Lets a test write mFolder / "name" to get a path inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
    // The names of everything in the folder.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        // directory_iterator gives no fixed order. The callers therefore compare the result only
        // when they expect zero or one entry.
        for (const auto& entry : std::filesystem::directory_iterator(mPath))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path mPath;
};

// Builds the wide path the manager takes from the path's narrow native string.
inline Orb::WString WidePath(const std::filesystem::path& path)
{
    return Orb::WString(path.string().c_str());
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // istreambuf_iterator copies every byte, whitespace included. A file that cannot be opened
    // yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT here returns only from this helper. The calling test continues, already
    // marked as failed.
    ASSERT_TRUE(file.good()) << path;
}

inline std::filesystem::path FixtureFolder()
{
    return std::filesystem::path(ORB_TEST_DATA_DIR) / "Panel/UI/DriverCommon/data/program-files";
}

inline std::filesystem::path Fixture(const std::string& name)
{
    return FixtureFolder() / name;
}

// Holds one line of results.txt: the crafted file's name, the load result it must give, and free
// text describing it.
struct CraftedFile
{
    std::string name;
    int32_t result = 0;
    std::string about;
};

// The crafted files and their results, in the order results.txt lists them.
inline std::vector<CraftedFile> CraftedFiles()
{
    std::vector<CraftedFile> files;
    // A missing results.txt gives an empty list. The format test therefore requires at least 20
    // entries.
    std::ifstream list(FixtureFolder() / "results.txt");
    std::string line;
    while (std::getline(list, line))
    {
        // Blank lines and lines starting with '#' are notes, not files.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        CraftedFile file;
        // For a line such as "index-27.tvk -3 some words", name becomes index-27.tvk, result
        // becomes -3, and the rest goes to about.
        fields >> file.name >> file.result;
        // std::ws skips the spaces before the description, so about begins at its first word. A
        // line that holds only a name is still kept, with result 0 and an empty description.
        std::getline(fields >> std::ws, file.about);
        files.push_back(file);
    }
    return files;
}

} // namespace ProgramFileTest

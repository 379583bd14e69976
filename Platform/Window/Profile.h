// The program's profile: small binary values by section and name, kept in one text file in the
// user's configuration folder ("[section]" lines, then "name=hex bytes" lines). The window host keeps
// the main window's placement there. Lines of any other form are kept as they are; a file that cannot
// be read (not a regular file, unreadable, or larger than MaximumFileSize) is never rewritten.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform
{

class Profile
{
public:
    // Far beyond what the program writes there: a larger file is not the program's and is left alone.
    static constexpr size_t MaximumFileSize = 1 << 20;

    // A profile kept in the file at path; an empty path keeps the values in memory only.
    explicit Profile(std::string path);

    // The file of the program's profile: <local application data>/<folder>/Profile.ini.
    static std::string DefaultPath(const std::string& folder);

    // Nothing when the file, the section or the value is missing or the value is malformed.
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section, const std::string& name) const;
    // Replaces the value (or adds it to its section, or adds the section at the end) and writes the
    // whole file at once (a torn write leaves the old file); every other line stays as it was. False
    // when the file could not be read or written; the value is then not kept and the file is untouched.
    bool WriteBinary(const std::string& section, const std::string& name, std::span<const uint8_t> value);

    const std::string& GetPath() const { return mPath; }

private:
    // The file's lines without their ends; nothing when it cannot be read (a missing file has none).
    std::optional<std::vector<std::string>> Load() const;

    std::string mPath;
    std::vector<std::string> mMemory;
};

} // namespace Platform

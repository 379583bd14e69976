// The program's profile: small binary values by section and name, kept in one text file in the
// user's configuration folder ("[section]" lines, then "name=hex bytes" lines). The window host keeps
// the main window's placement there.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform
{

class Profile
{
public:
    // A profile kept in the file at path; an empty path keeps the values in memory only.
    explicit Profile(std::string path);

    // The file of the program's profile: <local application data>/<folder>/Profile.ini.
    static std::string DefaultPath(const std::string& folder);

    // Nothing when the file, the section or the value is missing or the value is malformed.
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section, const std::string& name) const;
    // Replaces the value and writes the whole file at once (a torn write leaves the old file). False
    // when the file could not be written; the value is then not kept.
    bool WriteBinary(const std::string& section, const std::string& name, std::span<const uint8_t> value);

    const std::string& GetPath() const { return mPath; }

private:
    using Sections = std::map<std::string, std::map<std::string, std::string>>;
    Sections Load() const;

    std::string mPath;
    Sections mMemory;
};

} // namespace Platform

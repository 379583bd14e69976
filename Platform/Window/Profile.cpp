#include "Platform/Window/Profile.h"

#include "Platform/Kernel/FileReplacement.h"
#include "Platform/Kernel/KnownFolders.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Platform
{

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}
} // namespace

Profile::Profile(std::string path) : mPath(std::move(path)) {}

std::string Profile::DefaultPath(const std::string& folder)
{
    const std::string base = GetKnownFolder(KnownFolder::LocalApplicationData);
    if (base.empty())
        return {};
    return base + "/" + folder + "/Profile.ini";
}

Profile::Sections Profile::Load() const
{
    if (mPath.empty())
        return mMemory;
    Sections sections;
    std::ifstream in(mPath);
    std::string line;
    std::string section;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        sections[section][line.substr(0, equals)] = line.substr(equals + 1);
    }
    return sections;
}

std::optional<std::vector<uint8_t>> Profile::ReadBinary(const std::string& section,
                                                        const std::string& name) const
{
    const Sections sections = Load();
    const auto s = sections.find(section);
    if (s == sections.end())
        return std::nullopt;
    const auto v = s->second.find(name);
    if (v == s->second.end() || v->second.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < v->second.size(); i += 2)
    {
        const int high = HexDigit(v->second[i]);
        const int low = HexDigit(v->second[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

bool Profile::WriteBinary(const std::string& section, const std::string& name, std::span<const uint8_t> value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t b : value)
    {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    Sections sections = Load();
    sections[section][name] = hex;
    if (mPath.empty())
    {
        mMemory = std::move(sections);
        return true;
    }
    std::ostringstream out;
    for (const auto& [sectionName, values] : sections)
    {
        out << '[' << sectionName << "]\n";
        for (const auto& [valueName, text] : values)
            out << valueName << '=' << text << '\n';
    }
    const std::string text = out.str();
    MakeFolders(mPath);
    return ReplaceFileAtomically(
        mPath, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace Platform

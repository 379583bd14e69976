/*
 * Keeps named binary values as hexadecimal text in a file of "[section]" header lines and
 * "name=text" lines, or, when the path is empty, in lines held by the object. Load reads all
 * lines; ReadBinary scans them for the value; WriteBinary edits the lines and writes the whole
 * file back through ReplaceFileAtomically. A missing file reads as empty, so the first write
 * creates it and its folders, while a file that cannot be read makes reads and writes fail instead
 * of being overwritten.
 */
#include "Platform/Window/Profile.h"

#include "Platform/Kernel/FileDescriptor.h"
#include "Platform/Kernel/FileReplacement.h"
#include "Platform/Kernel/KnownFolders.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>

namespace Platform
{

namespace
{
// Both cases are accepted on reading, though writing uses upper case only.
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

// The name of a "[name]" line.
std::optional<std::string> SectionOf(std::string_view line)
{
    // A file with CRLF endings keeps '\r' on each line after the split on '\n', so it is dropped
    // before the brackets are checked; nothing else is trimmed, so " [a]" is no header.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return std::string(line.substr(1, line.size() - 2));
}

// The name and text of a "name=text" line (a name of at least one character).
bool SplitValue(std::string_view line, std::string& name, std::string& text)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Splits at the first '=', so "a=b=c" gives name "a" and text "b=c"; names are not trimmed, so
    // "a =1" names "a ".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    name = line.substr(0, equals);
    text = line.substr(equals + 1);
    return true;
}

void MakeFolders(const std::string& path)
{
    // The search starts at index 1 so a leading slash makes no empty path; for
    // "/h/u/P/Profile.ini" it makes "/h", "/h/u" and "/h/u/P" but not the file, and an existing
    // folder is left as it is.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}
} // namespace

Profile::Profile(std::string path) : mPath(std::move(path)) {}

std::string Profile::DefaultPath(const std::string& folder)
{
    const std::string base = GetKnownFolder(KnownFolder::LocalApplicationData);
    // An empty result, given to the constructor, makes the profile keep its values in memory only.
    if (base.empty())
        return {};
    return base + "/" + folder + "/Profile.ini";
}

std::optional<std::vector<std::string>> Profile::Load() const
{
    if (mPath.empty())
        return mMemory;
    // Not blocking: a named pipe in the file's place must not hang the start.
    FileDescriptor file(::open(mPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen())
    {
        // Only a missing file reads as empty; any other open error fails, so WriteBinary never
        // replaces a file it could not read.
        if (errno == ENOENT)
            return std::vector<std::string>();
        return std::nullopt;
    }
    struct stat status
    {
    };
    // Only a regular file within MaximumFileSize is read; a directory or device at the path fails.
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        uint64_t(status.st_size) > MaximumFileSize)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        // A read cut short by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        text.append(buffer, size_t(got));
        // Grown since it was measured.
        if (text.size() > MaximumFileSize)
            return std::nullopt;
    }
    std::vector<std::string> lines;
    // Splits on '\n' without making a last empty line: "a\nb\n" gives "a" and "b", "a\n\nb" gives
    // "a", "" and "b", and an empty file gives no lines.
    for (size_t begin = 0; begin < text.size();)
    {
        const size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

std::optional<std::vector<uint8_t>> Profile::ReadBinary(const std::string& section,
                                                        const std::string& name) const
{
    const auto lines = Load();
    if (!lines)
        return std::nullopt;
    // Lines before the first section header belong to the section without name; the last of equal
    // names counts.
    std::string current;
    std::optional<std::string> text;
    for (const std::string& line : *lines)
    {
        std::string valueName;
        std::string value;
        if (const auto header = SectionOf(line))
            current = *header;
        else if (current == section && SplitValue(line, valueName, value) && valueName == name)
            text = std::move(value);
    }
    // A missing value or odd length fails, while "name=" with no text gives an empty byte vector.
    if (!text || text->size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text->size(); i += 2)
    {
        const int high = HexDigit((*text)[i]);
        const int low = HexDigit((*text)[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For example "7f" gives 7*16+15 = 127.
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

bool Profile::WriteBinary(const std::string& section, const std::string& name, std::span<const uint8_t> value)
{
    static const char digits[] = "0123456789ABCDEF";
    // For example the bytes 0x0A and 0xFF give "name=0AFF".
    std::string entry = name + '=';
    for (uint8_t b : value)
    {
        entry += digits[b >> 4];
        entry += digits[b & 15];
    }
    std::optional<std::vector<std::string>> lines = Load();
    if (!lines)
        return false;
    // The line of the value the reader would take, else the place after its section's last line.
    std::optional<size_t> valueLine;
    std::optional<size_t> sectionEnd;
    std::string current;
    for (size_t i = 0; i < lines->size(); ++i)
    {
        const std::string& line = (*lines)[i];
        std::string valueName;
        std::string text;
        if (const auto header = SectionOf(line))
        {
            current = *header;
            if (current == section)
                sectionEnd = i + 1;
            continue;
        }
        if (current != section)
            continue;
        if (SplitValue(line, valueName, text) && valueName == name)
            valueLine = i;
        // Blank lines do not move the insertion point, so a new value goes right after the
        // section's last content, before blank lines that part it from the next header; with the
        // section repeated, its last occurrence wins, as the last value does.
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            sectionEnd = i + 1;
    }
    // The value already there: nothing is written (the editor puts its settings back at every start).
    if (valueLine && (*lines)[*valueLine] == entry)
        return true;
    if (valueLine)
        (*lines)[*valueLine] = std::move(entry);
    else if (sectionEnd)
        lines->insert(lines->begin() + std::ptrdiff_t(*sectionEnd), std::move(entry));
    else
    {
        // No such section: a header and the value are appended at the end.
        lines->push_back('[' + section + ']');
        lines->push_back(std::move(entry));
    }
    if (mPath.empty())
    {
        mMemory = std::move(*lines);
        return true;
    }
    // Every line gets '\n', so the file ends with one, which Load drops again.
    std::string text;
    for (const std::string& line : *lines)
    {
        text += line;
        text += '\n';
    }
    MakeFolders(mPath);
    return ReplaceFileAtomically(
        mPath, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace Platform

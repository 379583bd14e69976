/*
 * Carries out the text rules the header declares: UTF-8 checks, blank trimming, name and node-path
 * checks, key-path splitting, value escaping and unescaping, and integer formatting and parsing.
 * Utf8SequenceLength is the base of the UTF-8 handling: IsValidUtf8 steps through a text by it,
 * and EscapeValue uses it to copy well-formed sequences whole while turning any other byte of 0x80
 * or above into a \x escape. IsValidNodePath checks each "/"-separated segment with IsValidName,
 * and SplitKeyPath applies both checks to the parts it cuts out.
 */
#include "Libraries/IniFileManager/IniText.h"

#include "Libraries/IniFileManager/IniFileManagerExports.h"

#include <charconv>

namespace IniFile
{

namespace
{

bool IsContinuation(unsigned char byte)
{
    // A continuation byte has the form 10xxxxxx; for example 0xA9 & 0xC0 is 0x80, while a lead
    // byte such as 0xC3 gives 0xC0.
    return (byte & 0xC0) == 0x80;
}

bool IsControl(unsigned char byte)
{
    // Tab counts as a control here, so names can never hold one; EscapeValue tests for tab before
    // it calls this and writes it as \t.
    return byte < 0x20 || byte == 0x7F;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The -1 for any non-hex character lets UnescapeValue refuse the escape.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendHexEscape(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    // Upper-case digits, high nibble first: byte 0x1B becomes "\x1B".
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t position)
{
    // The caller must keep position below text.size(); both callers in this file do.
    const std::size_t available = text.size() - position;
    const auto byteAt = [&](std::size_t offset)
    { return static_cast<unsigned char>(text[position + offset]); };
    const unsigned char lead = byteAt(0);
    if (lead < 0x80)
        return 1;

    // Range of the second byte and the sequence length for each lead byte, as the UTF-8 definition
    // gives them; the narrower second-byte ranges exclude overlong forms, surrogates and values past
    // U+10FFFF.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    std::size_t length = 0;
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF fall to the final else: continuation bytes cannot start
    // a sequence, and 0xC0 and 0xC1 could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead == 0xE0)
        length = 3, secondLow = 0xA0;
    else if (lead == 0xED)
        length = 3, secondHigh = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF)
        length = 3;
    else if (lead == 0xF0)
        length = 4, secondLow = 0x90;
    else if (lead == 0xF4)
        length = 4, secondHigh = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3)
        length = 4;
    else
        return 0;

    // This is checked before any further byte is read, so a sequence cut off at the end of the
    // text reads nothing past it.
    if (available < length)
        return 0;
    // Example: the surrogate "\xED\xA0\x80" sets secondHigh to 0x9F, and 0xA0 is above it, so the
    // result is 0.
    if (byteAt(1) < secondLow || byteAt(1) > secondHigh)
        return 0;
    // The second byte was already held to its narrower range; only the third and fourth need the
    // plain continuation test.
    for (std::size_t i = 2; i < length; ++i)
    {
        if (!IsContinuation(byteAt(i)))
            return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t position = 0; position < text.size();)
    {
        const std::size_t length = Utf8SequenceLength(text, position);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsValidName(std::string_view name)
{
    if (name.empty() || name.size() >= INI_FILE_MAX_TEXT_SIZE)
        return false;
    if (name.front() == ';' || name.front() == '#' || name.front() == ' ' || name.back() == ' ')
        return false;
    // A byte-order mark before the first name of a file would be taken for the file's own.
    if (name.starts_with("\xEF\xBB\xBF"))
        return false;
    for (const char c : name)
    {
        if (IsControl(static_cast<unsigned char>(c)))
            return false;
        if (c == '=' || c == '[' || c == ']' || c == '/' || c == '\\')
            return false;
    }
    return IsValidUtf8(name);
}

bool IsValidNodePath(std::string_view path)
{
    // The empty path is the root; the size limit and name checks apply only to other paths.
    if (path.empty())
        return true;
    if (path.size() >= INI_FILE_MAX_TEXT_SIZE)
        return false;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t slash = path.find('/', start);
        // With no slash left, substr takes the rest. An empty segment, as in "A//B" or "A/", fails
        // IsValidName.
        if (!IsValidName(path.substr(start, slash - start)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::optional<KeyPath> SplitKeyPath(std::string_view path)
{
    // The last slash divides node from key, so "a/b/c" gives node "a/b" and key "c".
    const std::size_t slash = path.rfind('/');
    KeyPath result;
    if (slash == std::string_view::npos)
    {
        result.key = path;
    }
    else
    {
        // Both parts point into the caller's text and stay usable only while that text does.
        result.node = path.substr(0, slash);
        result.key = path.substr(slash + 1);
        // "/key" would name the root in a second spelling; only the bare name does.
        if (result.node.empty())
            return std::nullopt;
    }
    if (!IsValidName(result.key) || !IsValidNodePath(result.node))
        return std::nullopt;
    return result;
}

std::string EscapeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size();)
    {
        const unsigned char byte = static_cast<unsigned char>(value[i]);
        // Only the first and last bytes count as edges: " a b " becomes "\x20a b\x20", and a lone
        // " " is both.
        const bool atEdge = i == 0 || i + 1 == value.size();
        if (byte == '\\')
            out += "\\\\";
        else if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if (byte == '\t')
            out += "\\t";
        else if (IsControl(byte) || (byte == ' ' && atEdge))
            // Blanks at the ends would be taken for layout and trimmed when the file is read.
            AppendHexEscape(out, byte);
        else if (byte >= 0x80)
        {
            const std::size_t length = Utf8SequenceLength(value, i);
            if (length == 0)
            {
                // Keeps the file valid UTF-8 while the value keeps its exact bytes.
                AppendHexEscape(out, byte);
                ++i;
                continue;
            }
            out.append(value.substr(i, length));
            i += length;
            continue;
        }
        else
            out += static_cast<char>(byte);
        ++i;
    }
    return out;
}

std::optional<std::string> UnescapeValue(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c != '\\')
        {
            out += c;
            continue;
        }
        // A backslash as the last character is a cut-off escape.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i])
        {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x':
        {
            // Two hex digits must follow the x: for "\x4" the test gives 3 - 1 = 2 and fails,
            // while "\x41" gives "A".
            if (text.size() - i < 3)
                return std::nullopt;
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            // Texts end at their zero byte when they cross the library's interface.
            if (high < 0 || low < 0 || (high == 0 && low == 0))
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::string FormatInt(int32_t value)
{
    // The longest int32 text, "-2147483648", has 11 characters, so 16 leaves room.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::optional<int32_t> ParseInt(std::string_view text)
{
    // std::from_chars takes no '+', so it is stripped here; "+-5" is refused because from_chars
    // would accept the '-' left behind.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow such as "2147483648" gives result_out_of_range; trailing text such as "12a" leaves
    // ptr short of the end.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace IniFile

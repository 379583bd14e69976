#include "Libraries/IniFileManager/IniSyntax.h"

#include "Libraries/IniFileManager/IniFileManagerExports.h"
#include "Libraries/IniFileManager/IniText.h"

#include <algorithm>
#include <cstddef>

namespace IniFile
{

namespace
{

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HoldsControlCharacter(std::string_view line)
{
    return std::any_of(line.begin(), line.end(),
                       [](char c)
                       {
                           const auto byte = static_cast<unsigned char>(c);
                           return (byte < 0x20 && byte != '\t') || byte == 0x7F;
                       });
}

// "[ A / B ]" names the node "A/B": blanks around the names are layout.
std::optional<std::string> ParseHeaderPath(std::string_view inner)
{
    std::string path;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t slash = inner.find('/', start);
        const std::string_view name = TrimBlanks(inner.substr(start, slash - start));
        if (!IsValidName(name))
            return std::nullopt;
        if (!path.empty())
            path += '/';
        path += name;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    if (path.size() >= INI_FILE_MAX_TEXT_SIZE)
        return std::nullopt;
    return path;
}

// An array index as the writer gives it: decimal digits, no sign, no leading zero.
std::optional<std::size_t> ParseIndex(std::string_view text)
{
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (value >= INI_FILE_MAX_ARRAY_COUNT)
        return std::nullopt;
    return value;
}

class Reader
{
public:
    std::optional<Document> Read(std::string_view text);

private:
    bool ReadLine(std::string_view line);
    bool ReadHeader(std::string_view trimmed);
    bool ReadKeyLine(std::string_view trimmed);
    Node& Current() { return *mDocument.FindNode(mCurrentPath); }
    void FlushCommentsInto(Node& node);
    void PlaceCommentsAsWritten();

    Document mDocument;
    std::string mCurrentPath;
    std::vector<std::string> mPendingComments;
};

std::optional<Document> Reader::Read(std::string_view text)
{
    if (text.size() > INI_FILE_MAX_FILE_SIZE)
        return std::nullopt;
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    if (!IsValidUtf8(text))
        return std::nullopt;

    std::size_t position = 0;
    while (position < text.size())
    {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!ReadLine(line))
            return std::nullopt;
    }
    // Comments after the last key stay at the end of the file, which is the end of the last node even
    // when a node written in two places was read last.
    FlushCommentsInto(mDocument.LastNode());
    PlaceCommentsAsWritten();
    return std::move(mDocument);
}

bool Reader::ReadLine(std::string_view line)
{
    if (HoldsControlCharacter(line))
        return false;
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
    {
        mPendingComments.emplace_back(line);
        return true;
    }
    if (trimmed.front() == '[')
        return ReadHeader(trimmed);
    return ReadKeyLine(trimmed);
}

bool Reader::ReadHeader(std::string_view trimmed)
{
    if (trimmed.size() < 2 || trimmed.back() != ']')
        return false;
    std::optional<std::string> path = ParseHeaderPath(trimmed.substr(1, trimmed.size() - 2));
    if (!path)
        return false;
    if (Node* existing = mDocument.FindNode(*path))
    {
        // A node written in two places is read as one; the comments before its second header stay in
        // front of the keys that follow it.
        FlushCommentsInto(*existing);
    }
    else
    {
        Node& node = mDocument.AppendNode(*path);
        for (std::string& comment : mPendingComments)
            node.AddLeadingComment(std::move(comment));
        mPendingComments.clear();
    }
    mCurrentPath = std::move(*path);
    return true;
}

bool Reader::ReadKeyLine(std::string_view trimmed)
{
    Node& node = Current();
    FlushCommentsInto(node);

    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
    {
        // "name[]" declares an array without items.
        if (!trimmed.ends_with("[]"))
            return false;
        const std::string_view name = TrimBlanks(trimmed.substr(0, trimmed.size() - 2));
        if (!IsValidName(name) || node.FindKey(name) != nullptr)
            return false;
        node.AddEntry(Entry{Entry::Kind::Array, std::string(name), {}, {}});
        return true;
    }

    const std::string_view left = TrimBlanks(trimmed.substr(0, equals));
    std::optional<std::string> value = UnescapeValue(TrimBlanks(trimmed.substr(equals + 1)));
    if (!value || value->size() >= INI_FILE_MAX_TEXT_SIZE)
        return false;

    if (!left.ends_with(']'))
    {
        if (!IsValidName(left) || node.FindKey(left) != nullptr)
            return false;
        node.AddEntry(Entry{Entry::Kind::Value, std::string(left), std::move(*value), {}});
        return true;
    }

    // "name[index]=item": items come in index order, from 0 without gaps.
    const std::size_t open = left.find('[');
    if (open == std::string_view::npos)
        return false;
    const std::string_view name = TrimBlanks(left.substr(0, open));
    const std::optional<std::size_t> index = ParseIndex(left.substr(open + 1, left.size() - open - 2));
    if (!IsValidName(name) || !index)
        return false;
    Entry* entry = node.FindKey(name);
    if (entry == nullptr)
    {
        if (*index != 0)
            return false;
        node.AddEntry(Entry{Entry::Kind::Array, std::string(name), {}, {std::move(*value)}});
        return true;
    }
    if (entry->kind != Entry::Kind::Array || entry->items.size() != *index)
        return false;
    entry->items.push_back(std::move(*value));
    return true;
}

void Reader::FlushCommentsInto(Node& node)
{
    for (std::string& comment : mPendingComments)
        node.AddEntry(Entry{Entry::Kind::Comment, {}, std::move(comment), {}});
    mPendingComments.clear();
}

// Items of an array are written together where its first item stood, so a comment between them ends
// up after the array; when that leaves it behind a node's last key, the writer puts it right before
// the next node's header, where a reader takes it for that node's leading comment. Moving such
// comments now gives the document that its written text reads back as.
void Reader::PlaceCommentsAsWritten()
{
    const std::vector<Node>& nodes = mDocument.Nodes();
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
    {
        Node& node = *mDocument.FindNode(nodes[i].Path());
        std::vector<std::string> trailing = node.TakeTrailingComments();
        if (!trailing.empty())
            mDocument.FindNode(nodes[i + 1].Path())->PrependLeadingComments(std::move(trailing));
    }
}

void WriteEntries(std::string& out, const Node& node)
{
    for (const Entry& entry : node.Entries())
    {
        switch (entry.kind)
        {
        case Entry::Kind::Comment:
            out += entry.text;
            break;
        case Entry::Kind::Value:
            out += entry.name;
            out += '=';
            out += EscapeValue(entry.text);
            break;
        case Entry::Kind::Array:
            if (entry.items.empty())
            {
                out += entry.name;
                out += "[]";
                break;
            }
            for (std::size_t i = 0; i < entry.items.size(); ++i)
            {
                if (i > 0)
                    out += '\n';
                out += entry.name;
                out += '[';
                out += std::to_string(i);
                out += "]=";
                out += EscapeValue(entry.items[i]);
            }
            break;
        }
        out += '\n';
    }
}

} // namespace

std::optional<Document> ParseDocument(std::string_view text)
{
    return Reader().Read(text);
}

std::string SerializeDocument(const Document& document)
{
    std::string out;
    for (const Node& node : document.Nodes())
    {
        if (!node.Path().empty())
        {
            for (const std::string& comment : node.LeadingComments())
            {
                out += comment;
                out += '\n';
            }
            out += '[';
            out += node.Path();
            out += "]\n";
        }
        WriteEntries(out, node);
    }
    return out;
}

} // namespace IniFile

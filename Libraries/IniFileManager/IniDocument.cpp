/*
 * Holds the settings tree in memory. A Document keeps its nodes in a vector plus a
 * path-to-position map, and each Node keeps its entries in a vector plus a name-to-position map
 * for keys only. Both maps store indices, not pointers, so they stay right as the vectors grow.
 * Nodes and entries are only appended; the one removal drops trailing comments, which the key map
 * never holds.
 */
#include "Libraries/IniFileManager/IniDocument.h"

#include <iterator>

namespace IniFile
{

Entry* Node::FindKey(std::string_view name)
{
    const auto found = mKeyIndex.find(std::string(name));
    // The returned pointer lasts only until the next AddEntry, which may reallocate mEntries.
    return found == mKeyIndex.end() ? nullptr : &mEntries[found->second];
}

const Entry* Node::FindKey(std::string_view name) const
{
    return const_cast<Node*>(this)->FindKey(name);
}

Entry& Node::AddEntry(Entry entry)
{
    // Comments get no index entry, so KeyCount counts values and arrays only. A repeated name
    // would leave the index on the earlier entry.
    if (entry.kind != Entry::Kind::Comment)
        mKeyIndex.emplace(entry.name, mEntries.size());
    mEntries.push_back(std::move(entry));
    return mEntries.back();
}

std::vector<std::string> Node::TakeTrailingComments()
{
    auto first = mEntries.end();
    // Walks back over the run of comments at the end. For [key a, ;x, ;y] first stops at ;x.
    while (first != mEntries.begin() && std::prev(first)->kind == Entry::Kind::Comment)
        --first;
    std::vector<std::string> lines;
    for (auto entry = first; entry != mEntries.end(); ++entry)
        lines.push_back(std::move(entry->text));
    // Only comment entries are erased, and only from the end, so no key index moves.
    mEntries.erase(first, mEntries.end());
    return lines;
}

void Node::PrependLeadingComments(std::vector<std::string> lines)
{
    // The given lines go first: lines [A] with existing [B] gives [A, B].
    lines.insert(lines.end(), std::make_move_iterator(mLeadingComments.begin()),
                 std::make_move_iterator(mLeadingComments.end()));
    mLeadingComments = std::move(lines);
}

const Entry* Node::KeyAt(std::size_t index) const
{
    // The key index has one entry per key, so its size bounds the index without a walk.
    if (index >= mKeyIndex.size())
        return nullptr;
    for (const Entry& entry : mEntries)
    {
        // Counts down over keys only: index 1 over [;c, a, b] skips ;c, passes a (index becomes
        // 0), returns b.
        if (entry.kind != Entry::Kind::Comment && index-- == 0)
            return &entry;
    }
    return nullptr;
}

Document::Document()
{
    // The root is always node 0, which Root() relies on.
    mNodes.emplace_back(std::string());
    mNodeIndex.emplace(std::string(), 0);
}

Node* Document::FindNode(std::string_view path)
{
    const auto found = mNodeIndex.find(std::string(path));
    return found == mNodeIndex.end() ? nullptr : &mNodes[found->second];
}

const Node* Document::FindNode(std::string_view path) const
{
    return const_cast<Document*>(this)->FindNode(path);
}

bool Document::HasNode(std::string_view path) const
{
    if (FindNode(path) != nullptr)
        return true;
    for (const Node& node : mNodes)
    {
        const std::string& other = node.Path();
        // A prefix counts only when a '/' follows it: for "a", "a/b" counts but "ab" does not.
        if (other.size() > path.size() && other.starts_with(path) && other[path.size()] == '/')
            return true;
    }
    return false;
}

Node& Document::ObtainNode(std::string_view path)
{
    if (Node* node = FindNode(path))
        return *node;
    // A root that has only leading comments does not count as showing something.
    const bool showsSomething = mNodes.size() > 1 || !mNodes.front().Entries().empty();
    Node& node = AppendNode(std::string(path));
    if (showsSomething)
        node.AddLeadingComment(std::string());
    return node;
}

Node& Document::AppendNode(std::string path)
{
    Node& node = mNodes.emplace_back(std::move(path));
    mNodeIndex.emplace(node.Path(), mNodes.size() - 1);
    return node;
}

} // namespace IniFile

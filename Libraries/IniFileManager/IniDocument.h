// The settings of one INI file in memory: nodes (sections) in file order, each holding keys with one
// value or an array of values, and the comment and blank lines a person wrote, so that rewriting the
// file keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace IniFile
{

struct Entry
{
    enum class Kind : unsigned char
    {
        Comment,
        Value,
        Array
    };

    Kind kind = Kind::Comment;
    std::string name;               // key name; empty for a comment
    std::string text;               // the value, or a comment line as written
    std::vector<std::string> items; // array items

    bool operator==(const Entry&) const = default;
};

class Node
{
public:
    explicit Node(std::string path) : mPath(std::move(path)) {}

    const std::string& Path() const { return mPath; }

    // Comment and blank lines written before the node's header.
    const std::vector<std::string>& LeadingComments() const { return mLeadingComments; }
    void AddLeadingComment(std::string line) { mLeadingComments.push_back(std::move(line)); }
    // Removes the comments after the node's last key and gives them back in order.
    std::vector<std::string> TakeTrailingComments();
    void PrependLeadingComments(std::vector<std::string> lines);

    const std::vector<Entry>& Entries() const { return mEntries; }
    Entry* FindKey(std::string_view name);
    const Entry* FindKey(std::string_view name) const;
    // Adds a key (its name must be new) or a comment after the last entry.
    Entry& AddEntry(Entry entry);

    std::size_t KeyCount() const { return mKeyIndex.size(); }
    // The index-th key in file order; null past the end.
    const Entry* KeyAt(std::size_t index) const;

    bool operator==(const Node& other) const
    {
        return mPath == other.mPath && mLeadingComments == other.mLeadingComments &&
               mEntries == other.mEntries;
    }

private:
    std::string mPath;
    std::vector<std::string> mLeadingComments;
    std::vector<Entry> mEntries;
    std::unordered_map<std::string, std::size_t> mKeyIndex; // key name -> index in mEntries
};

class Document
{
public:
    Document();

    // The root (path "") comes first; the others in file order.
    const std::vector<Node>& Nodes() const { return mNodes; }
    Node& Root() { return mNodes.front(); }
    Node& LastNode() { return mNodes.back(); }

    Node* FindNode(std::string_view path);
    const Node* FindNode(std::string_view path) const;
    // A node exists when it has a header or keys of its own, or when a node below it exists.
    bool HasNode(std::string_view path) const;
    // The node of that path, added after the last one when missing; a node added to a document that
    // already shows something is set off by a blank line.
    Node& ObtainNode(std::string_view path);
    // Adds a node whose path is not in the document yet, as the file reader finds it.
    Node& AppendNode(std::string path);

    bool operator==(const Document& other) const { return mNodes == other.mNodes; }

private:
    std::vector<Node> mNodes;
    std::unordered_map<std::string, std::size_t> mNodeIndex; // path -> index in mNodes
};

} // namespace IniFile

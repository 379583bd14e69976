/*
 * Carries out the C exports on one process-wide Store, which maps handles to open files and each
 * resolved path to a single shared OpenFile, so every handle on a file sees the same document. The
 * public calls run under mMutex. Reads look entries up in the held document. Every change goes
 * through Change, which edits a copy, saves it with an atomic replacement and only then keeps it,
 * so a failed check or write leaves memory and disk as they were. A file is read and parsed once
 * per path, and closing its last handle forgets it.
 */
#include "Libraries/IniFileManager/IniStore.h"

#include "Libraries/IniFileManager/IniFileManagerExports.h"
#include "Libraries/IniFileManager/IniFileStorage.h"
#include "Libraries/IniFileManager/IniSyntax.h"
#include "Libraries/IniFileManager/IniText.h"
#include "Platform/Kernel/FileReplacement.h"

#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

namespace IniFile
{

namespace
{

// A text from the caller made fit for a comment line: UTF-8 without control characters, short.
std::string CommentText(const char* text)
{
    // A null text becomes empty, so a missing product or version leaves no trace in the heading.
    const std::string_view source = text == nullptr ? std::string_view() : std::string_view(text);
    std::string out;
    // Stops at a character boundary once 200 bytes are reached, so a final multibyte character may
    // take it a few bytes past 200.
    for (std::size_t i = 0; i < source.size() && out.size() < 200;)
    {
        const std::size_t length = Utf8SequenceLength(source, i);
        const unsigned char byte = static_cast<unsigned char>(source[i]);
        // A length of 0 marks a byte not taken as UTF-8; it becomes '?', and the walk moves on by
        // one byte.
        if (length == 0)
            out += '?';
        else if (byte < 0x20 || byte == 0x7F)
            out += ' ';
        else
            out.append(source.substr(i, length));
        i += length == 0 ? 1 : length;
    }
    return out;
}

// The settings of a file that does not exist yet, headed by a comment that says whose they are.
Document NewDocument(const char* formatVersion, const char* productName)
{
    Document document;
    const std::string product = CommentText(productName);
    const std::string version = CommentText(formatVersion);
    // With both texts empty, a new file gets no heading.
    if (!product.empty() || !version.empty())
    {
        // Product "Foo" and version "2" give "; Foo settings, format version 2"; no product but
        // version "2" gives "; Settings, format version 2".
        std::string heading = "; " + (product.empty() ? std::string("Settings") : product + " settings");
        if (!version.empty())
            heading += ", format version " + version;
        document.Root().AddEntry(Entry{Entry::Kind::Comment, {}, std::move(heading), {}});
    }
    return document;
}

int32_t Save(const std::string& path, const Document& document)
{
    const std::string text = SerializeDocument(document);
    // The serialized size is checked, so a change that would make the file too large for Open to
    // read back is refused before anything is written.
    if (text.size() > INI_FILE_MAX_FILE_SIZE)
        return INI_ERROR_TOO_LARGE;
    return ReplaceFileAtomically(path, text) ? INI_OK : INI_ERROR_IO;
}

bool IsValidBuffer(const char* buffer, int32_t bufferSize)
{
    // A null buffer is allowed only with size 0, which lets a caller ask for the size needed
    // first.
    return bufferSize >= 0 && (buffer != nullptr || bufferSize == 0);
}

// Clears what a text read gives back, so that a failed read leaves no stale text behind.
void ClearTextOut(char* buffer, int32_t bufferSize, int32_t* sizeNeeded)
{
    if (sizeNeeded != nullptr)
        *sizeNeeded = 0;
    if (buffer != nullptr && bufferSize > 0)
        buffer[0] = '\0';
}

int32_t CopyText(std::string_view text, char* buffer, int32_t bufferSize, int32_t* sizeNeeded)
{
    // Texts are shorter than INI_FILE_MAX_TEXT_SIZE, so the size fits; the default text of a read is
    // the caller's own and is held to the same limit.
    if (text.size() >= INI_FILE_MAX_TEXT_SIZE)
        return INI_ERROR_TOO_LARGE;
    const auto needed = static_cast<int32_t>(text.size() + 1);
    if (sizeNeeded != nullptr)
        *sizeNeeded = needed;
    // "abc" needs 4 bytes, so a 3-byte buffer gets BUFFER_TOO_SMALL with *sizeNeeded 4, and the
    // buffer keeps the empty text that ClearTextOut left.
    if (needed > bufferSize)
        return INI_ERROR_BUFFER_TOO_SMALL;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return INI_OK;
}

std::optional<KeyPath> ParseKeyPath(const char* keyPath)
{
    if (keyPath == nullptr)
        return std::nullopt;
    // Nothing for null, so callers turn both a null and a malformed path into
    // INI_ERROR_INVALID_ARGUMENT.
    return SplitKeyPath(keyPath);
}

const Entry* FindEntry(const Document& document, const KeyPath& key)
{
    const Node* node = document.FindNode(key.node);
    // A missing node and a missing key both give null, which the readers take as "not set".
    return node == nullptr ? nullptr : node->FindKey(key.key);
}

// The array of a key, added without items when the key is missing.
int32_t ObtainArray(Document& document, const KeyPath& key, Entry*& array)
{
    // The node may be added even when the key turns out to be of the wrong kind; Change throws the
    // whole copy away on a non-OK result.
    Node& node = document.ObtainNode(key.node);
    array = node.FindKey(key.key);
    if (array == nullptr)
        array = &node.AddEntry(Entry{Entry::Kind::Array, std::string(key.key), {}, {}});
    return array->kind == Entry::Kind::Array ? INI_OK : INI_ERROR_WRONG_KIND;
}

} // namespace

Store& Store::Instance()
{
    // The function-local static is built once, on first use, and its initialization is
    // thread-safe.
    static Store store;
    return store;
}

Store::OpenFile* Store::Find(int32_t handle)
{
    // The pointer holds while the handle stays in mHandles; callers use it only under mMutex.
    const auto found = mHandles.find(handle);
    return found == mHandles.end() ? nullptr : found->second.get();
}

int32_t Store::NewHandle()
{
    // 0 is never a handle: callers take it for "none".
    do
        mLastHandle = mLastHandle == INT32_MAX ? 1 : mLastHandle + 1;
    while (mHandles.contains(mLastHandle));
    // Counts up, wraps from INT32_MAX to 1 and skips open handles, so a closed handle's number
    // comes back only after the counter wraps.
    return mLastHandle;
}

int32_t Store::Change(int32_t handle, const std::function<int32_t(Document&)>& change)
{
    OpenFile* file = Find(handle);
    if (file == nullptr)
        return INI_ERROR_INVALID_HANDLE;
    // The change runs on a copy, so a failed check or save leaves the held document untouched.
    Document changed = file->document;
    if (const int32_t result = change(changed); result != INI_OK)
        return result;
    // A change that alters nothing writes nothing, for example setting a key to the text it
    // already has.
    if (changed == file->document)
        return INI_OK;
    // The copy is kept only once it is on disk, so memory never gets ahead of the file.
    if (const int32_t result = Save(file->path, changed); result != INI_OK)
        return result;
    file->document = std::move(changed);
    return INI_OK;
}

int32_t Store::LookUpEntry(int32_t handle, const char* keyPath, const Entry*& entry)
{
    entry = nullptr;
    const OpenFile* file = Find(handle);
    if (file == nullptr)
        return INI_ERROR_INVALID_HANDLE;
    const std::optional<KeyPath> key = ParseKeyPath(keyPath);
    if (!key)
        return INI_ERROR_INVALID_ARGUMENT;
    // entry may be null together with INI_OK, since a missing key is no error for readers.
    entry = FindEntry(file->document, *key);
    return INI_OK;
}

int32_t Store::LookUpNode(int32_t handle, const char* nodePath, const Node*& node)
{
    node = nullptr;
    const OpenFile* file = Find(handle);
    if (file == nullptr)
        return INI_ERROR_INVALID_HANDLE;
    if (nodePath == nullptr || !IsValidNodePath(nodePath))
        return INI_ERROR_INVALID_ARGUMENT;
    node = file->document.FindNode(nodePath);
    return INI_OK;
}

int32_t Store::Open(const char* path, const char* formatVersion, const char* productName, int32_t* handle)
{
    if (handle != nullptr)
        *handle = 0;
    // Checks that need no store state come before the lock; *handle is already 0 for every failure
    // below.
    if (path == nullptr || handle == nullptr || *path == '\0' || std::string_view(path).ends_with('/'))
        return INI_ERROR_INVALID_ARGUMENT;
    std::lock_guard lock(mMutex);

    const std::optional<std::string> resolved = ResolveSettingsPath(path);
    // A missing folder or an unusable name is reported as an I/O failure.
    if (!resolved)
        return INI_ERROR_IO;
    std::shared_ptr<OpenFile> file;
    // A second Open of the same resolved path shares the existing OpenFile and does not read the
    // disk again.
    if (const auto found = mFilesByPath.find(*resolved); found != mFilesByPath.end())
    {
        file = found->second;
    }
    else
    {
        file = std::make_shared<OpenFile>();
        file->path = *resolved;
        // What killed saves of this file left behind goes now, before anything is read or written.
        Platform::RemoveAbandonedTemporaryFiles(file->path);
        std::string contents;
        switch (ReadWholeFile(file->path, INI_FILE_MAX_FILE_SIZE, contents))
        {
        case ReadStatus::Missing:
            // The heading of a new file lives only in memory until the first real change or Write
            // saves it.
            file->document = NewDocument(formatVersion, productName);
            break;
        case ReadStatus::Unreadable:
            // Returning here drops the unregistered OpenFile, so the next Open of the path tries
            // the disk again.
            return INI_ERROR_IO;
        case ReadStatus::TooLarge:
            return INI_ERROR_TOO_LARGE;
        case ReadStatus::Ok:
        {
            std::optional<Document> document = ParseDocument(contents);
            // A file that does not parse is left as it is, and the open fails.
            if (!document)
                return INI_ERROR_CORRUPT_FILE;
            file->document = std::move(*document);
            break;
        }
        }
        // The file is registered only after its document has loaded.
        mFilesByPath.emplace(file->path, file);
    }

    const int32_t newHandle = NewHandle();
    try
    {
        // If adding the handle throws, a file that no other handle uses is forgotten again, and
        // the exception goes on to Guarded.
        mHandles.emplace(newHandle, file);
    }
    catch (...)
    {
        if (file->handleCount == 0)
            mFilesByPath.erase(file->path);
        throw;
    }
    // The count rises only after the handle is stored, so it always matches the handles in
    // mHandles.
    ++file->handleCount;
    *handle = newHandle;
    return INI_OK;
}

int32_t Store::Write(int32_t handle)
{
    std::lock_guard lock(mMutex);
    OpenFile* file = Find(handle);
    if (file == nullptr)
        return INI_ERROR_INVALID_HANDLE;
    // Writes the held document even when unchanged, which also recreates a file removed from disk.
    return Save(file->path, file->document);
}

int32_t Store::Close(int32_t handle, int32_t writeFirst)
{
    std::lock_guard lock(mMutex);
    const auto found = mHandles.find(handle);
    if (found == mHandles.end())
        return INI_ERROR_INVALID_HANDLE;
    const std::shared_ptr<OpenFile> file = found->second;
    const int32_t result = writeFirst != 0 ? Save(file->path, file->document) : INI_OK;
    mHandles.erase(found);
    // file is a copy of the shared_ptr, so erasing both map entries does not free the OpenFile
    // while it is still in use here.
    if (--file->handleCount == 0)
        mFilesByPath.erase(file->path);
    return result;
}

bool Store::DoesNodeExist(int32_t handle, const char* nodePath)
{
    std::lock_guard lock(mMutex);
    const OpenFile* file = Find(handle);
    // Every failure reads as false, since the bool result has no room for an error code.
    if (file == nullptr || nodePath == nullptr || !IsValidNodePath(nodePath))
        return false;
    // HasNode also counts a path that only leads to deeper nodes.
    return file->document.HasNode(nodePath);
}

int32_t Store::GetValueInt(int32_t handle, const char* keyPath, int32_t defaultValue, int32_t* value)
{
    // The default is written before any lookup, so an invalid handle, a bad path, a missing key, a
    // wrong kind or text that is not a number all leave it in *value.
    if (value == nullptr)
        return INI_ERROR_INVALID_ARGUMENT;
    *value = defaultValue;
    std::lock_guard lock(mMutex);
    const Entry* entry = nullptr;
    if (const int32_t result = LookUpEntry(handle, keyPath, entry); result != INI_OK)
        return result;
    if (entry == nullptr)
        return INI_OK;
    if (entry->kind != Entry::Kind::Value)
        return INI_ERROR_WRONG_KIND;
    const std::optional<int32_t> number = ParseInt(entry->text);
    if (!number)
        return INI_ERROR_NOT_A_NUMBER;
    *value = *number;
    return INI_OK;
}

int32_t Store::SetValueInt(int32_t handle, const char* keyPath, int32_t value)
{
    // Delegates to SetValueText, which takes the lock, so this method takes none itself and the
    // integer is stored as text.
    const std::string text = FormatInt(value);
    return SetValueText(handle, keyPath, text.c_str());
}

int32_t Store::GetValueText(int32_t handle, const char* keyPath, const char* defaultText, char* buffer,
                            int32_t bufferSize, int32_t* sizeNeeded)
{
    if (!IsValidBuffer(buffer, bufferSize))
        return INI_ERROR_INVALID_ARGUMENT;
    ClearTextOut(buffer, bufferSize, sizeNeeded);
    std::lock_guard lock(mMutex);
    const Entry* entry = nullptr;
    if (const int32_t result = LookUpEntry(handle, keyPath, entry); result != INI_OK)
        return result;
    if (entry == nullptr)
        return CopyText(defaultText == nullptr ? "" : defaultText, buffer, bufferSize, sizeNeeded);
    if (entry->kind != Entry::Kind::Value)
        return INI_ERROR_WRONG_KIND;
    return CopyText(entry->text, buffer, bufferSize, sizeNeeded);
}

int32_t Store::SetValueText(int32_t handle, const char* keyPath, const char* value)
{
    std::lock_guard lock(mMutex);
    return Change(handle,
                  [&](Document& document) -> int32_t
                  {
                      const std::optional<KeyPath> key = ParseKeyPath(keyPath);
                      // Arguments are checked inside the change, after Change has found the
                      // handle, so an invalid handle takes precedence over a bad key path.
                      if (!key || value == nullptr)
                          return INI_ERROR_INVALID_ARGUMENT;
                      // The length must stay below the limit so the text and its terminator fit
                      // INI_FILE_MAX_TEXT_SIZE.
                      if (std::strlen(value) >= INI_FILE_MAX_TEXT_SIZE)
                          return INI_ERROR_TOO_LARGE;
                      Node& node = document.ObtainNode(key->node);
                      Entry* entry = node.FindKey(key->key);
                      if (entry == nullptr)
                      {
                          // A new key goes after the node's last entry, which may be a comment.
                          node.AddEntry(Entry{Entry::Kind::Value, std::string(key->key), value, {}});
                          return INI_OK;
                      }
                      if (entry->kind != Entry::Kind::Value)
                          return INI_ERROR_WRONG_KIND;
                      entry->text = value;
                      return INI_OK;
                  });
}

int32_t Store::GetKeyCount(int32_t handle, const char* nodePath, int32_t* count)
{
    if (count == nullptr)
        return INI_ERROR_INVALID_ARGUMENT;
    *count = 0;
    std::lock_guard lock(mMutex);
    const Node* node = nullptr;
    if (const int32_t result = LookUpNode(handle, nodePath, node); result != INI_OK)
        return result;
    if (node != nullptr)
        *count = static_cast<int32_t>(node->KeyCount());
    return INI_OK;
}

int32_t Store::GetKeyNameAt(int32_t handle, const char* nodePath, int32_t index, char* buffer,
                            int32_t bufferSize, int32_t* sizeNeeded)
{
    if (!IsValidBuffer(buffer, bufferSize))
        return INI_ERROR_INVALID_ARGUMENT;
    ClearTextOut(buffer, bufferSize, sizeNeeded);
    std::lock_guard lock(mMutex);
    const Node* node = nullptr;
    if (const int32_t result = LookUpNode(handle, nodePath, node); result != INI_OK)
        return result;
    // A negative index is refused before the size_t cast, which would turn it into a huge index.
    const Entry* key = node == nullptr || index < 0 ? nullptr : node->KeyAt(static_cast<std::size_t>(index));
    if (key == nullptr)
        return INI_ERROR_NOT_FOUND;
    return CopyText(key->name, buffer, bufferSize, sizeNeeded);
}

int32_t Store::GetArrayCount(int32_t handle, const char* keyPath, int32_t* count)
{
    if (count == nullptr)
        return INI_ERROR_INVALID_ARGUMENT;
    *count = 0;
    std::lock_guard lock(mMutex);
    const Entry* entry = nullptr;
    if (const int32_t result = LookUpEntry(handle, keyPath, entry); result != INI_OK)
        return result;
    // A missing key counts as an empty array.
    if (entry == nullptr)
        return INI_OK;
    if (entry->kind != Entry::Kind::Array)
        return INI_ERROR_WRONG_KIND;
    *count = static_cast<int32_t>(entry->items.size());
    return INI_OK;
}

int32_t Store::SetArrayCount(int32_t handle, const char* keyPath, int32_t count)
{
    std::lock_guard lock(mMutex);
    return Change(handle,
                  [&](Document& document) -> int32_t
                  {
                      const std::optional<KeyPath> key = ParseKeyPath(keyPath);
                      if (!key || count < 0)
                          return INI_ERROR_INVALID_ARGUMENT;
                      if (count > INI_FILE_MAX_ARRAY_COUNT)
                          return INI_ERROR_TOO_LARGE;
                      Entry* array = nullptr;
                      if (const int32_t result = ObtainArray(document, *key, array); result != INI_OK)
                          return result;
                      // resize adds empty strings or drops the last items: count 2 on [a, b, c]
                      // leaves [a, b].
                      array->items.resize(static_cast<std::size_t>(count));
                      return INI_OK;
                  });
}

int32_t Store::GetArrayItemAt(int32_t handle, const char* keyPath, int32_t index, char* buffer,
                              int32_t bufferSize, int32_t* sizeNeeded)
{
    if (!IsValidBuffer(buffer, bufferSize))
        return INI_ERROR_INVALID_ARGUMENT;
    ClearTextOut(buffer, bufferSize, sizeNeeded);
    std::lock_guard lock(mMutex);
    const Entry* entry = nullptr;
    if (const int32_t result = LookUpEntry(handle, keyPath, entry); result != INI_OK)
        return result;
    // The kind is checked before the index, so a plain value gives INI_ERROR_WRONG_KIND whatever
    // the index.
    if (entry != nullptr && entry->kind != Entry::Kind::Array)
        return INI_ERROR_WRONG_KIND;
    if (entry == nullptr || index < 0 || static_cast<std::size_t>(index) >= entry->items.size())
        return INI_ERROR_NOT_FOUND;
    return CopyText(entry->items[static_cast<std::size_t>(index)], buffer, bufferSize, sizeNeeded);
}

int32_t Store::SetArrayItemAt(int32_t handle, const char* keyPath, int32_t index, const char* value)
{
    std::lock_guard lock(mMutex);
    return Change(handle,
                  [&](Document& document) -> int32_t
                  {
                      const std::optional<KeyPath> key = ParseKeyPath(keyPath);
                      if (!key || value == nullptr)
                          return INI_ERROR_INVALID_ARGUMENT;
                      if (std::strlen(value) >= INI_FILE_MAX_TEXT_SIZE)
                          return INI_ERROR_TOO_LARGE;
                      Entry* array = nullptr;
                      if (const int32_t result = ObtainArray(document, *key, array); result != INI_OK)
                          return result;
                      const std::size_t count = array->items.size();
                      // index == count falls through to the append below, so a 3-item array
                      // accepts 0 to 3.
                      if (index < 0 || static_cast<std::size_t>(index) > count)
                          return INI_ERROR_NOT_FOUND;
                      if (static_cast<std::size_t>(index) < count)
                      {
                          array->items[static_cast<std::size_t>(index)] = value;
                          return INI_OK;
                      }
                      // Only an append can grow the array, so only this path checks the item
                      // limit.
                      if (count >= INI_FILE_MAX_ARRAY_COUNT)
                          return INI_ERROR_TOO_LARGE;
                      array->items.emplace_back(value);
                      return INI_OK;
                  });
}

int32_t Store::RemoveArrayItemAt(int32_t handle, const char* keyPath, int32_t index)
{
    std::lock_guard lock(mMutex);
    return Change(handle,
                  [&](Document& document) -> int32_t
                  {
                      const std::optional<KeyPath> key = ParseKeyPath(keyPath);
                      if (!key)
                          return INI_ERROR_INVALID_ARGUMENT;
                      // FindNode rather than ObtainNode, so a removal never adds a node.
                      Node* node = document.FindNode(key->node);
                      Entry* array = node == nullptr ? nullptr : node->FindKey(key->key);
                      if (array != nullptr && array->kind != Entry::Kind::Array)
                          return INI_ERROR_WRONG_KIND;
                      if (array == nullptr || index < 0 ||
                          static_cast<std::size_t>(index) >= array->items.size())
                          return INI_ERROR_NOT_FOUND;
                      array->items.erase(array->items.begin() + index);
                      return INI_OK;
                  });
}

} // namespace IniFile

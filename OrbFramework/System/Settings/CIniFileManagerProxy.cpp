/*
 * Loads the INI library by full path, binds its exports into a table of function pointers and
 * forwards each settings call to them, turning wide text into UTF-8 on the way in and strict UTF-8
 * back into wide text on the way out. Until Load binds an export, and again after Unload clears
 * the table, the call using it finds a null pointer and answers E_FAIL. Every text-returning call
 * goes through ReadText, which tries a fixed stack buffer first and retries once at the size the
 * library reports.
 */
#include "OrbFramework/System/Settings/CIniFileManagerProxy.h"

#include "OrbFramework/Utilities/Storage/TextConversion.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Platform/Kernel/ProcessPaths.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orb
{

namespace
{

// The library's answer when a text read's buffer is too small; its out size then holds the bytes needed.
constexpr int32_t kBufferTooSmall = INI_ERROR_BUFFER_TOO_SMALL;

// The text in a buffer the library filled: up to its terminator, and never past the buffer's end, even
// when the library left no terminator. False when those bytes are not wholly valid UTF-8: a text cut at
// the first bad byte would be answered as the stored value.
bool TextFromBuffer(const char* buffer, size_t size, WString& text)
{
    const size_t length = strnlen(buffer, size);
    // One UTF-16 unit per UTF-8 byte, plus one, is enough: "é" is two bytes and one unit, and a
    // four-byte code point is two units.
    std::vector<char16_t> units(length + 1);
    const char* source = buffer;
    char16_t* target = units.data();
    // Strict mode rejects malformed or cut-off sequences rather than replacing them, so any bad
    // byte gives false and text is left as it was.
    if (ConvertUTF8ToUTF16(&source, buffer + length, &target, units.data() + units.size(),
                           ConversionMode::Strict) != ConversionResult::Ok)
    {
        return false;
    }
    text = WString(units.data(), static_cast<uint32_t>(target - units.data()));
    return true;
}

// A missing export leaves its slot null, which each forwarding method checks before calling.
template <class Function>
bool Bind(const Platform::DynamicLibrary& library, const char* name, Function& entry)
{
    entry = library.FindFunction<Function>(name);
    return entry != nullptr;
}

} // namespace

CIniFileManagerProxy::~CIniFileManagerProxy()
{
    Unload();
}

std::string CIniFileManagerProxy::GetLibraryPath(const WString& folder)
{
    std::string path = NString(folder).GetData();
    // Backslashes become slashes first, so the trailing-separator check below also sees a folder
    // ending in "\".
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty())
    {
        // With no folder known at all, the empty path makes Load fail, rather than letting the
        // system search for a bare file name.
        path = Platform::GetExecutableFolder();
        if (path.empty())
        {
            return {};
        }
    }
    // "C:/cfg" and "C:/cfg/" both become "C:/cfg/" before the file name is appended.
    if (path.back() != '/')
    {
        path += '/';
    }
    return path + Platform::LibraryFileName(kLibraryName);
}

int32_t CIniFileManagerProxy::Load(const WString& folder)
{
    // An open library missing some exports is released and loaded again; only a complete one is
    // kept, answering S_FALSE.
    if (mLibrary.IsOpen())
    {
        if (mComplete)
        {
            return S_FALSE;
        }
        Unload();
    }
    const std::string path = GetLibraryPath(folder);
    // All export slots are null here, so after this failure every operation answers E_FAIL.
    if (path.empty() || !mLibrary.Open(path))
    {
        return E_FAIL;
    }
    // Every export is looked for, so that those present work even when one is missing.
    bool all = true;
    all &= Bind(mLibrary, "OpenIniFile", mExports.openIniFile);
    all &= Bind(mLibrary, "WriteIniFile", mExports.writeIniFile);
    all &= Bind(mLibrary, "CloseIniFile", mExports.closeIniFile);
    all &= Bind(mLibrary, "DoesNodeExist", mExports.doesNodeExist);
    all &= Bind(mLibrary, "GetIniValueInt", mExports.getIniValueInt);
    all &= Bind(mLibrary, "SetIniValueInt", mExports.setIniValueInt);
    all &= Bind(mLibrary, "GetIniValueStr", mExports.getIniValueStr);
    all &= Bind(mLibrary, "SetIniValueStr", mExports.setIniValueStr);
    all &= Bind(mLibrary, "GetKeyCount", mExports.getKeyCount);
    all &= Bind(mLibrary, "GetKeyNameAt", mExports.getKeyNameAt);
    all &= Bind(mLibrary, "GetArrayCount", mExports.getArrayCount);
    all &= Bind(mLibrary, "SetArrayCount", mExports.setArrayCount);
    all &= Bind(mLibrary, "GetArrayItemAt", mExports.getArrayItemAt);
    all &= Bind(mLibrary, "SetArrayItemAt", mExports.setArrayItemAt);
    all &= Bind(mLibrary, "RemoveArrayItemAt", mExports.removeArrayItemAt);
    // The library stays open even when incomplete; mComplete decides only the result and whether
    // the next Load reloads.
    mComplete = all;
    return all ? S_OK : E_FAIL;
}

int32_t CIniFileManagerProxy::Unload()
{
    if (!mLibrary.IsOpen())
    {
        return S_FALSE;
    }
    // The table is cleared before Close, so no forwarding method calls into a released library,
    // even when Close fails.
    mExports = Exports{};
    mComplete = false;
    return mLibrary.Close() ? S_OK : E_FAIL;
}

int32_t CIniFileManagerProxy::ReadText(const TextRead& read, WString& text)
{
    char buffer[kFirstReadSize];
    // A read that answers S_OK without writing then gives an empty text, not stack contents.
    buffer[0] = '\0';
    int32_t sizeNeeded = 0;
    const int32_t result = read(buffer, kFirstReadSize, &sizeNeeded);
    if (result == S_OK)
    {
        // The library's S_OK still becomes E_FAIL when the bytes are not valid UTF-8.
        return TextFromBuffer(buffer, sizeof(buffer), text) ? S_OK : E_FAIL;
    }
    // Other failures pass back unchanged, leaving text as the caller set it.
    if (result != kBufferTooSmall)
    {
        return result;
    }
    // A size the library cannot mean (nothing, or more than any text it keeps) is a failure, not a
    // buffer to write into.
    if (sizeNeeded <= 0 || sizeNeeded > INI_FILE_MAX_TEXT_SIZE)
    {
        return E_FAIL;
    }
    // E.g. if the first read answers kBufferTooSmall with sizeNeeded 3000, a 3000-byte vector is
    // filled by a second read of that size.
    std::vector<char> large(static_cast<size_t>(sizeNeeded));
    large[0] = '\0';
    int32_t secondSizeNeeded = 0;
    const int32_t secondResult = read(large.data(), sizeNeeded, &secondSizeNeeded);
    // Forced after the read, so the text ends inside the vector even if the library filled every
    // byte.
    large[large.size() - 1] = '\0';
    // A failed second read leaves the text as the caller's default, as a failed first read does.
    if (secondResult == S_OK && !TextFromBuffer(large.data(), large.size(), text))
    {
        return E_FAIL;
    }
    return secondResult;
}

int32_t CIniFileManagerProxy::OpenIniFile(const WString& path, const WString& formatVersion,
                                          const WString& productName, int32_t& handle)
{
    // Reset first, so a missing export leaves 0 rather than the caller's previous handle.
    handle = 0;
    if (mExports.openIniFile == nullptr)
    {
        return E_FAIL;
    }
    return mExports.openIniFile(NString(path).GetData(), NString(formatVersion).GetData(),
                                NString(productName).GetData(), &handle);
}

int32_t CIniFileManagerProxy::WriteIniFile(int32_t handle)
{
    return mExports.writeIniFile != nullptr ? mExports.writeIniFile(handle) : E_FAIL;
}

bool CIniFileManagerProxy::DoesNodeExist(int32_t handle, const WString& node)
{
    // The one bool call: a missing export reads as "node does not exist" instead of E_FAIL.
    return mExports.doesNodeExist != nullptr && mExports.doesNodeExist(handle, NString(node).GetData());
}

int32_t CIniFileManagerProxy::CloseIniFile(int32_t handle, int32_t writeFirst)
{
    return mExports.closeIniFile != nullptr ? mExports.closeIniFile(handle, writeFirst) : E_FAIL;
}

int32_t CIniFileManagerProxy::GetIniValueInt(int32_t handle, const WString& key, int32_t defaultValue,
                                             int32_t& value)
{
    // Set before the export check, so a missing export still leaves the default.
    value = defaultValue;
    if (mExports.getIniValueInt == nullptr)
    {
        return E_FAIL;
    }
    return mExports.getIniValueInt(handle, NString(key).GetData(), defaultValue, &value);
}

int32_t CIniFileManagerProxy::SetIniValueInt(int32_t handle, const WString& key, int32_t value)
{
    return mExports.setIniValueInt != nullptr ? mExports.setIniValueInt(handle, NString(key).GetData(), value)
                                              : E_FAIL;
}

int32_t CIniFileManagerProxy::GetIniValueStr(int32_t handle, const WString& key, const WString& defaultText,
                                             WString& text)
{
    text = defaultText;
    if (mExports.getIniValueStr == nullptr)
    {
        return E_FAIL;
    }
    const NString keyText(key);
    const NString defaultUtf8(defaultText);
    // Copied out because the static ReadText sees only the callable; the lambda captures by
    // reference, including the UTF-8 locals above, so it must not outlive this call.
    const GetIniValueStrFunction read = mExports.getIniValueStr;
    return ReadText(
        [&](char* buffer, int32_t size, int32_t* sizeNeeded)
        { return read(handle, keyText.GetData(), defaultUtf8.GetData(), buffer, size, sizeNeeded); },
        text);
}

int32_t CIniFileManagerProxy::SetIniValueStr(int32_t handle, const WString& key, const WString& text)
{
    return mExports.setIniValueStr != nullptr
               ? mExports.setIniValueStr(handle, NString(key).GetData(), NString(text).GetData())
               : E_FAIL;
}

int32_t CIniFileManagerProxy::GetKeyCount(int32_t handle, const WString& node, int32_t& count)
{
    count = 0;
    if (mExports.getKeyCount == nullptr)
    {
        return E_FAIL;
    }
    return mExports.getKeyCount(handle, NString(node).GetData(), &count);
}

int32_t CIniFileManagerProxy::GetKeyNameAt(int32_t handle, const WString& node, int32_t index, WString& name)
{
    // Cleared first, so a missing export or failed read gives an empty name; unlike GetIniValueStr
    // there is no default.
    name.Empty();
    if (mExports.getKeyNameAt == nullptr)
    {
        return E_FAIL;
    }
    const NString nodeText(node);
    const GetKeyNameAtFunction read = mExports.getKeyNameAt;
    return ReadText([&](char* buffer, int32_t size, int32_t* sizeNeeded)
                    { return read(handle, nodeText.GetData(), index, buffer, size, sizeNeeded); },
                    name);
}

int32_t CIniFileManagerProxy::GetArrayCount(int32_t handle, const WString& key, int32_t& count)
{
    count = 0;
    if (mExports.getArrayCount == nullptr)
    {
        return E_FAIL;
    }
    return mExports.getArrayCount(handle, NString(key).GetData(), &count);
}

int32_t CIniFileManagerProxy::SetArrayCount(int32_t handle, const WString& key, int32_t count)
{
    return mExports.setArrayCount != nullptr ? mExports.setArrayCount(handle, NString(key).GetData(), count)
                                             : E_FAIL;
}

int32_t CIniFileManagerProxy::GetArrayItemAt(int32_t handle, const WString& key, int32_t index, WString& text)
{
    text.Empty();
    if (mExports.getArrayItemAt == nullptr)
    {
        return E_FAIL;
    }
    const NString keyText(key);
    const GetArrayItemAtFunction read = mExports.getArrayItemAt;
    return ReadText([&](char* buffer, int32_t size, int32_t* sizeNeeded)
                    { return read(handle, keyText.GetData(), index, buffer, size, sizeNeeded); },
                    text);
}

int32_t CIniFileManagerProxy::SetArrayItemAt(int32_t handle, const WString& key, int32_t index,
                                             const WString& text)
{
    return mExports.setArrayItemAt != nullptr
               ? mExports.setArrayItemAt(handle, NString(key).GetData(), index, NString(text).GetData())
               : E_FAIL;
}

int32_t CIniFileManagerProxy::RemoveArrayItemAt(int32_t handle, const WString& key, int32_t index)
{
    // Write-side calls have no out value to reset; each forwards its UTF-8 arguments, or answers
    // E_FAIL without the export.
    return mExports.removeArrayItemAt != nullptr
               ? mExports.removeArrayItemAt(handle, NString(key).GetData(), index)
               : E_FAIL;
}

} // namespace Orb

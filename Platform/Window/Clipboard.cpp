/*
 * Keeps the marker, ownership flag and change count next to a store that holds the text. Clipboard
 * changes its state only after a successful store write, or when the window layer reports a
 * foreign change. MemoryClipboardStore keeps the text in memory, counts writes and reads, and can
 * fail both on request.
 */
#include "Platform/Window/Clipboard.h"

#include <utility>

namespace Platform
{

Clipboard::Clipboard(std::unique_ptr<ClipboardStore> store) : mStore(std::move(store)) {}

bool Clipboard::SetText(const std::string& utf8)
{
    if (!mStore->WriteText(utf8))
        return false;
    ++mChangeCount;
    mMarker = false;
    mOwn = true;
    return true;
}

// Other programs find empty text; GetText returns empty without reading the store, and HasText
// answers false.
bool Clipboard::SetPrivateMarker()
{
    if (!mStore->WriteText(std::string()))
        return false;
    ++mChangeCount;
    mMarker = true;
    mOwn = true;
    return true;
}

bool Clipboard::HasText()
{
    return !mMarker && mStore->HasText();
}

bool Clipboard::GetText(std::string& utf8)
{
    // Cleared first, so a marker or a failed read leaves the output empty.
    utf8.clear();
    if (mMarker)
        return true;
    return mStore->ReadText(utf8);
}

void Clipboard::OnForeignChange()
{
    ++mChangeCount;
    mMarker = false;
    mOwn = false;
}

bool MemoryClipboardStore::WriteText(const std::string& utf8)
{
    if (mFailing)
        return false;
    ++mWrites;
    mText = utf8;
    mHasText = true;
    return true;
}

bool MemoryClipboardStore::ReadText(std::string& utf8)
{
    if (mFailing)
        return false;
    ++mReads;
    utf8 = mHasText ? mText : std::string();
    return true;
}

// The Clipboard's counter and flags stay unchanged; a test must also call OnForeignChange.
void MemoryClipboardStore::PutForeign(const std::string& utf8, bool hasText)
{
    mText = hasText ? utf8 : std::string();
    mHasText = hasText;
}

} // namespace Platform

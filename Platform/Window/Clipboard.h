// The system clipboard as the framework sees it: UTF-8 text, a marker for the program's own non-text
// items and a change counter. The system only carries text, so the marker is kept here: setting it
// puts empty text on the system clipboard (other programs see nothing to paste) and lasts until any
// write or until another program takes the clipboard. The counter moves with every write of the
// program and every change another program makes that this layer learns of; while another program's
// content is on the clipboard the counter cannot vouch for it, so the content counts as new at every
// look (IsOwnContent false).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{

// Where the text really lives: the system's clipboard, or memory for tests.
class ClipboardStore
{
public:
    virtual ~ClipboardStore() = default;
    virtual bool WriteText(const std::string& utf8) = 0;
    // False when the store cannot be read; out is the text (empty when there is none).
    virtual bool ReadText(std::string& utf8) = 0;
    virtual bool HasText() = 0;
};

class Clipboard
{
public:
    explicit Clipboard(std::unique_ptr<ClipboardStore> store);

    // False when the store refused the text (nothing else changes then).
    bool SetText(const std::string& utf8);
    // Empty text for other programs, the marker for this one.
    bool SetPrivateMarker();
    bool HasPrivateMarker() const { return mMarker; }
    bool HasText();
    bool GetText(std::string& utf8);
    uint32_t GetChangeCount() const { return mChangeCount; }
    // True while what is on the clipboard was written by the program and nobody changed it since.
    bool IsOwnContent() const { return mOwn; }
    // Another program took the clipboard (the window layer's "clipboard lost" message).
    void OnForeignChange();

    ClipboardStore& GetStore() { return *mStore; }

private:
    std::unique_ptr<ClipboardStore> mStore;
    uint32_t mChangeCount = 1;
    bool mMarker = false;
    bool mOwn = false;
};

// The process's memory as clipboard; a test writes as another program would with WriteForeign.
class MemoryClipboardStore : public ClipboardStore
{
public:
    bool WriteText(const std::string& utf8) override;
    bool ReadText(std::string& utf8) override;
    bool HasText() override { return mHasText; }

    // What another program would put there: text, or (hasText false) something that is not text.
    void PutForeign(const std::string& utf8, bool hasText = true);
    // Makes the next writes or reads fail, as a clipboard held by another program would.
    void SetFailing(bool failing) { mFailing = failing; }
    const std::string& GetStoredText() const { return mText; }
    uint32_t GetWriteCount() const { return mWrites; }
    uint32_t GetReadCount() const { return mReads; }

private:
    std::string mText;
    bool mHasText = false;
    bool mFailing = false;
    uint32_t mWrites = 0;
    uint32_t mReads = 0;
};

// The desktop's clipboard through SDL (its video part must be running).
std::unique_ptr<ClipboardStore> CreateSdlClipboardStore();

} // namespace Platform

// The reader of the skin and string-table documents for the control factory: one Expat push parse of a
// whole document in memory, turned by three callbacks into the factory's descriptors and string maps.
// Elements are recognised by name wherever they stand; what they do depends on the reader's state
// (the current table, control, look and look list), which carries over from one parse to the next.
// Anything the documents get wrong (a missing attribute, an unknown name, an element without the
// object it belongs to, a look index outside its list) leaves the element out and is noted.
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace Orb
{

class LSkinReader
{
public:
    explicit LSkinReader(LControlFactory& factory);
    ~LSkinReader();

    LSkinReader(const LSkinReader&) = delete;
    LSkinReader& operator=(const LSkinReader&) = delete;

    // Skin mode with no current control, create-parameter capture or Looks section.
    void BeginSkinDocument();
    // String-table mode for a pass that keeps the texts of lcid.
    void BeginStringTablePass(int32_t lcid);
    int32_t GetMatchCount() const { return mMatchCount; }
    int32_t GetWantedLCID() const { return mWantedLCID; }

    // One whole document: 0, or E_FAIL for malformed XML (the factory keeps the parser's message and
    // line) or an element that stopped the parse.
    int32_t Parse(const void* bytes, uint32_t count);

    void StartElement(std::string_view name, const XmlAttributes& attributes);
    void EndElement(std::string_view name);
    void CharacterData(const WString& text);
    // Whether CharacterData would keep text now (a string-table text or a create parameter being read).
    bool TakesCharacterData() const;

    // What the documents read so far got wrong, one line each (also written to the debug output).
    const std::vector<WString>& GetProblems() const { return mProblems; }

private:
    struct PendingFont
    {
        WString name;
        float size = 0.0f;
        int32_t style = -1;
        bool inherits = false;
        bool relative = false;
    };

    void StartStringTableElement(std::string_view name, const XmlAttributes& attributes);
    void StartSkinElement(std::string_view name, const XmlAttributes& attributes);

    void OnApplication(const XmlAttributes& attributes);
    void OnColorizer(const XmlAttributes& attributes);
    void OnPart(const XmlAttributes& attributes);
    void OnLookDefinition(const XmlAttributes& attributes);
    void OnClientPart(const XmlAttributes& attributes);
    void OnNonClientPart(const XmlAttributes& attributes);
    void OnTextProperties(const XmlAttributes& attributes);
    void OnLookList(const XmlAttributes& attributes);
    void OnLookListEntry(const XmlAttributes& attributes);
    void OnSkin(const XmlAttributes& attributes);
    void OnFontXLat(const XmlAttributes& attributes);
    void OnSubControl(const XmlAttributes& attributes);
    void OnCreateParam(const XmlAttributes& attributes);
    void EndSubControl();
    void AttachCreateParams();

    // A part of the factory's part map by name, null (and a note) when there is none.
    RCPtr<LVisualPartDescriptor> FindPart(const WString& name, const char* element);
    // Notes a problem with the document at the parser's current line.
    void Note(const char* what, const WString& detail = WString());

    LControlFactory& mFactory;
    void* mParser = nullptr;
    bool mSkipRoot = false;
    bool mStringTableMode = false;
    int32_t mWantedLCID = 0;

    // String-table mode.
    StringMap* mCurrentTable = nullptr;
    WString mCurrentId;
    bool mCapture = false;
    WString* mCurrentText = nullptr;
    // Text of a second matching Locale of an entry: read and dropped, the first text stays.
    WString mDroppedText;
    int32_t mMatchCount = 0;

    // Skin mode.
    bool mCreateParamCapture = false;
    bool mCreateParamFresh = false;
    RCPtr<LStringTable> mCurrentCreateParams;
    RCPtr<LControlDescriptor> mCurrentControl;
    RCPtr<LLookDescriptor> mCurrentLook;
    RCPtr<LLookList> mCurrentLookList;
    bool mInLooks = false;
    PendingFont mPendingFont;
    int32_t mFontLocale = 0;
    std::map<WString, WString> mFontTranslations;
    // Per open SubControl element: whether it became the current control.
    std::vector<bool> mSubControlAccepted;

    std::vector<WString> mProblems;
};

} // namespace Orb

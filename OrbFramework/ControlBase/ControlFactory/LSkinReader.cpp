/*
 * Runs one Expat parse over a document held in memory and turns its elements into the factory's
 * string maps or skin descriptors. Expat calls three free callbacks with a ParseContext, and each
 * callback passes the element to the factory; the reader's StartElement, EndElement and
 * CharacterData then act on it according to the mode. BeginSkinDocument or BeginStringTablePass
 * must be called before Parse to pick the mode. String-table mode keeps only the texts of the
 * wanted LCID. Skin mode builds control descriptors, skins and create parameters. An exception
 * thrown inside a callback stops the parser, and Parse then returns E_FAIL.
 */
#include "OrbFramework/ControlBase/ControlFactory/LSkinReader.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"
#include "OrbFramework/System/Debug/DebugOutput.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <exception>

namespace Orb
{

namespace
{

// What the three callbacks share during one parse.
struct ParseContext
{
    LControlFactory* factory;
    const LSkinReader* reader;
    XML_Parser parser;
    // Set when a handler threw, so Parse keeps the factory's last error message instead of
    // replacing it with Expat's.
    bool stopped = false;
};

// With XML_FALSE the stop cannot be resumed, so the running XML_Parse call returns an error status
// and the slice loop in Parse ends.
void StopAfterException(ParseContext& context)
{
    context.stopped = true;
    XML_StopParser(context.parser, XML_FALSE);
}

// The attributes come as a null-terminated name/value array. An exception must not unwind through
// Expat's C frames, so any exception is caught here and turned into a stop.
void XMLCALL OnStartElement(void* user, const XML_Char* name, const XML_Char** attributes)
{
    auto& context = *static_cast<ParseContext*>(user);
    try
    {
        context.factory->XMLStartElement(name, XmlAttributes(attributes));
    }
    catch (...)
    {
        StopAfterException(context);
    }
}

// Expat's end handler, which follows the same rule as the start handler: catch the exception, then
// stop.
void XMLCALL OnEndElement(void* user, const XML_Char* name)
{
    auto& context = *static_cast<ParseContext*>(user);
    try
    {
        context.factory->XMLEndElement(name);
    }
    catch (...)
    {
        StopAfterException(context);
    }
}

// Expat's text is not null-terminated, so the piece is built from the given length. Expat may
// deliver one element's text in several calls.
void XMLCALL OnCharacterData(void* user, const XML_Char* text, int length)
{
    auto& context = *static_cast<ParseContext*>(user);
    // Most of a document's text is the line breaks and indentation between elements, which no element
    // keeps: it is not converted at all.
    if (!context.reader->TakesCharacterData())
        return;
    // Each piece is converted and passed on by itself; joining the pieces is left to
    // CharacterData.
    try
    {
        WString piece;
        piece.Assign(text, length);
        context.factory->XMLCharacterData(piece);
    }
    catch (...)
    {
        StopAfterException(context);
    }
}

// Expat takes the length as an int; a larger document goes in slices of this size.
constexpr uint32_t kParseSlice = 1u << 30;

} // namespace

// Keeps a reference to the factory, so the factory must outlive the reader.
LSkinReader::LSkinReader(LControlFactory& factory) : mFactory(factory) {}

LSkinReader::~LSkinReader() = default;

// Resets only the skin-mode flags and the current control. The look list, current look, pending
// font, font translations and font locale carry over.
void LSkinReader::BeginSkinDocument()
{
    mStringTableMode = false;
    mCreateParamCapture = false;
    mInLooks = false;
    mCurrentControl = nullptr;
}

// Texts are captured only from Locale elements whose LCID equals lcid. The match count restarts at
// 0 for this pass.
void LSkinReader::BeginStringTablePass(int32_t lcid)
{
    mStringTableMode = true;
    mWantedLCID = lcid;
    mCapture = false;
    // A Locale ahead of every StringTable of a document belongs to no table, not to the last one read.
    mCurrentTable = nullptr;
    mCurrentText = nullptr;
    mMatchCount = 0;
}

// Returns E_INVALIDARG for null bytes. A count of 0 means the data is a null-terminated string,
// and strlen supplies its length.
int32_t LSkinReader::Parse(const void* bytes, uint32_t count)
{
    if (bytes == nullptr)
        return E_INVALIDARG;
    // The document's outermost element is skipped by StartElement, whatever its name.
    mSkipRoot = true;
    // Elements left open by an earlier parse that stopped are not this document's.
    mSubControlAccepted.clear();
    const char* data = static_cast<const char*>(bytes);
    size_t remaining = count != 0 ? count : std::strlen(data);

    // A fresh parser is created for each call. The null argument lets Expat take the encoding from
    // the document itself.
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
        return E_OUTOFMEMORY;
    // context lives on this stack frame, and the parser that points to it is freed before the
    // function returns.
    ParseContext context{&mFactory, this, parser};
    XML_SetUserData(parser, &context);
    XML_SetElementHandler(parser, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser, OnCharacterData);
    // Kept so that Note can report the current line while the callbacks run. It is cleared before
    // the parser is freed.
    mParser = parser;

    XML_Status status = XML_STATUS_OK;
    // Feeds the data in slices of at most 1 << 30 bytes so that the int length never overflows.
    // For example, 3 * 2^30 bytes go in as three slices, and only the third is final.
    do
    {
        const uint32_t slice = remaining > kParseSlice ? kParseSlice : uint32_t(remaining);
        // An empty document still gets one final call with a zero slice, so Expat reports its
        // error for it.
        const bool final = slice == remaining;
        status = XML_Parse(parser, data, int(slice), final ? XML_TRUE : XML_FALSE);
        data += slice;
        remaining -= slice;
    } while (status == XML_STATUS_OK && remaining > 0);

    int32_t result = 0;
    if (status != XML_STATUS_OK)
    {
        result = E_FAIL;
        // An element that stopped the parse leaves the parser's last message as it was.
        if (!context.stopped)
        {
            // The message is Expat's text for its error code. The line number is clamped to
            // INT32_MAX to fit the factory's int field.
            mFactory.mLastParseError = WString(XML_ErrorString(XML_GetErrorCode(parser)));
            const XML_Size line = XML_GetCurrentLineNumber(parser);
            mFactory.mLastParseErrorLine = line > XML_Size(INT32_MAX) ? INT32_MAX : int32_t(line);
        }
    }
    mParser = nullptr;
    XML_ParserFree(parser);
    return result;
}

void LSkinReader::Note(const char* what, const WString& detail)
{
    const XML_Size line = mParser != nullptr ? XML_GetCurrentLineNumber(static_cast<XML_Parser>(mParser)) : 0;
    WString text = WString::Format(u"line %lu: %hs", static_cast<unsigned long>(line), what);
    if (!detail.IsEmpty())
        text += u" \"" + detail + u"\"";
    // Every problem is kept in mProblems and also written to the debug stream, which is flushed at
    // once.
    mProblems.push_back(text);
    DebugOutput::Get().GetNarrowStream() << "Skin reader, " << text.ToUTF8().GetData() << '\n' << std::flush;
}

// After the skipped root, an Application element is handled the same way in both modes; only then
// does the mode choose the handler.
void LSkinReader::StartElement(std::string_view name, const XmlAttributes& attributes)
{
    if (mSkipRoot)
    {
        mSkipRoot = false;
        return;
    }
    if (name == "Application")
    {
        OnApplication(attributes);
        return;
    }
    if (mStringTableMode)
        StartStringTableElement(name, attributes);
    else
        StartSkinElement(name, attributes);
}

// The factory's name is set only when the Name read differs from its current name.
void LSkinReader::OnApplication(const XmlAttributes& attributes)
{
    WString name;
    LControlFactory::GetStringAttribute(attributes, u"Name", name);
    if (name != mFactory.GetName())
        mFactory.SetName(name);
}

void LSkinReader::StartStringTableElement(std::string_view name, const XmlAttributes& attributes)
{
    if (name == "StringTable")
    {
        WString id;
        LControlFactory::GetStringAttribute(attributes, u"ID", id);
        // A StringTable selects the factory's map for its ID, and operator[] creates an empty map
        // for a new ID.
        mCurrentTable = &mFactory.mStringMaps[id];
    }
    else if (name == "String")
    {
        // Sets the ID that the texts of the following Locale elements are stored under. In skin
        // mode, the same field serves the create parameters.
        LControlFactory::GetStringAttribute(attributes, u"ID", mCurrentId);
    }
    else if (name == "Locale")
    {
        int32_t lcid = 0;
        if (!LControlFactory::GetIntAttribute(attributes, u"LCID", lcid))
            return Note("Locale without LCID");
        if (lcid != mWantedLCID)
            return;
        if (mCurrentTable == nullptr)
            return Note("Locale outside any StringTable", mCurrentId);
        // Counts every matching Locale inside a table, including a repeated one whose text is
        // dropped.
        ++mMatchCount;
        mCapture = true;
        // try_emplace adds an empty text under the current ID only when the ID is absent, and
        // added tells which case happened.
        const auto [entry, added] = mCurrentTable->try_emplace(mCurrentId);
        // The first text of an ID stays; a second one of the same locale is read and dropped.
        mDroppedText.Empty();
        // mDroppedText is emptied first, so a dropped text never mixes with the previous one.
        mCurrentText = added ? &entry->second : &mDroppedText;
    }
}

void LSkinReader::EndElement(std::string_view name)
{
    if (mStringTableMode)
    {
        // In string-table mode any end tag ends capture. Text is therefore kept only until the
        // first element inside a Locale closes.
        mCapture = false;
        return;
    }
    if (name == "SubControl")
    {
        EndSubControl();
    }
    else if (name == "Skin")
    {
        // A Skin end leaves the top-level descriptor only when that descriptor is still the
        // current control, that is, after all of its SubControls have closed.
        const RCPtr<LControlDescriptor>* top = mFactory.CurrentSkin();
        if (top != nullptr && *top == mCurrentControl)
            mCurrentControl = nullptr;
    }
    else if (name == "Looks")
    {
        mInLooks = false;
    }
    else if (name == "CreateParam")
    {
        mCreateParamCapture = false;
    }
    else if (name == "CreateParamList")
    {
        // The create-parameter table is attached at the list's end, once all of its CreateParam
        // values have been read.
        AttachCreateParams();
    }
}

// Mirrors the checks in CharacterData, so the callback can skip building a string for text that
// would be dropped.
bool LSkinReader::TakesCharacterData() const
{
    if (mStringTableMode)
        return mCapture && mCurrentText != nullptr;
    return mCreateParamCapture && mCurrentCreateParams;
}

void LSkinReader::CharacterData(const WString& text)
{
    if (mStringTableMode)
    {
        if (mCapture && mCurrentText != nullptr)
            *mCurrentText += text;
        return;
    }
    if (!mCreateParamCapture || !mCurrentCreateParams)
        return;
    // The parser hands an element's text over in pieces (around line breaks and references): the
    // first piece of this CreateParam replaces an earlier value, the others are appended to it.
    WString value;
    // mCreateParamFresh is set by OnCreateParam. Each later piece reads back the stored value and
    // appends to it. For example, pieces "a" then "b" store "a" and then "ab".
    if (!mCreateParamFresh)
        mCurrentCreateParams->GetString(mCurrentId.GetData(), value);
    mCreateParamFresh = false;
    value += text;
    mCurrentCreateParams->SetString(mCurrentId.GetData(), value);
}

// Dispatches by element name. Names not listed here are ignored without a note.
void LSkinReader::StartSkinElement(std::string_view name, const XmlAttributes& attributes)
{
    if (name == "SubControl")
        OnSubControl(attributes);
    else if (name == "Skin")
        OnSkin(attributes);
    else if (name == "CreateParamList")
        mCurrentCreateParams = RCPtr<LStringTable>(new LStringTable);
    else if (name == "CreateParam")
        OnCreateParam(attributes);
    else if (name == "Colorizer")
        OnColorizer(attributes);
    else if (name == "Part")
        OnPart(attributes);
    else if (name == "Look")
        mInLooks ? OnLookDefinition(attributes) : OnLookListEntry(attributes);
    else if (name == "ClientPart")
        OnClientPart(attributes);
    else if (name == "NonClientPart")
        OnNonClientPart(attributes);
    else if (name == "TextProperties")
        OnTextProperties(attributes);
    else if (name == "LookList")
        OnLookList(attributes);
    else if (name == "Looks")
        mInLooks = true;
    else if (name == "LookLists")
        mCurrentControl = nullptr;
    else if (name == "FontLocale")
        LControlFactory::GetIntAttribute(attributes, u"LCID", mFontLocale);
    else if (name == "FontXLat")
        OnFontXLat(attributes);
}

// Without a current control, the skin opens a new top-level Application descriptor, which becomes
// the factory's current skin and takes its font from its own attributes. Otherwise the skin
// belongs to the current SubControl and takes the pending font.
void LSkinReader::OnSkin(const XmlAttributes& attributes)
{
    WString name;
    if (!LControlFactory::GetStringAttribute(attributes, u"Name", name))
        return Note("Skin without Name");
    RCPtr<LSkinDescriptor> skin(new LSkinDescriptor(name));
    if (!mCurrentControl)
    {
        // A top-level skin: a new "Application" descriptor whose children are its SubControls.
        mCurrentControl =
            RCPtr<LControlDescriptor>(new LControlDescriptor(u"Application", mFactory.GetName(), nullptr));
        mFactory.mSkins.Append(mCurrentControl);
        // The new descriptor is the last one appended, so its index is the count minus one.
        mFactory.mCurrentSkinIndex = int32_t(mFactory.mSkins.GetCount() - 1);
        WString fontName;
        if (LControlFactory::GetStringAttribute(attributes, u"FontName", fontName))
            skin->SetFontName(fontName);
        float fontSize = 0.0f;
        if (LControlFactory::GetFloatAttribute(attributes, u"FontSize", fontSize))
            skin->SetFontSize(fontSize);
        int32_t fontStyle = -1;
        if (LControlFactory::GetIntAttribute(attributes, u"FontStyle", fontStyle))
            skin->SetFontStyle(fontStyle);
        // Each top-level skin starts with no font translations. FontXLat elements read after it
        // add them.
        mFontTranslations.clear();
    }
    else
    {
        // The pending font name is replaced by its translation when one was read for that name.
        const auto translated = mFontTranslations.find(mPendingFont.name);
        skin->SetFontName(translated != mFontTranslations.end() ? translated->second : mPendingFont.name);
        skin->SetFontSize(mPendingFont.size);
        skin->SetFontStyle(mPendingFont.style);
        skin->SetFontInheritsFromParent(mPendingFont.inherits);
        skin->SetFontSizeIsRelative(mPendingFont.relative);
        WString lookList;
        if (LControlFactory::GetStringAttribute(attributes, u"LookList", lookList))
        {
            // The named look list must already be defined earlier in the document; otherwise the
            // skin gets no list and the name is noted.
            const auto found = mFactory.mLookLists.find(lookList);
            if (found != mFactory.mLookLists.end())
                skin->SetLookList(found->second);
            else
                Note("Skin names an undefined LookList", lookList);
        }
    }
    // In both branches the new skin is set on the current control.
    mCurrentControl->SetSkin(skin);
}

// A translation is used only when the font locale equals the wanted LCID. emplace keeps the first
// translation of a name. The current skin's font is also translated when it already has that name,
// which covers a skin read before its FontXLat.
void LSkinReader::OnFontXLat(const XmlAttributes& attributes)
{
    if (mFontLocale != mWantedLCID)
        return;
    WString name;
    WString translation;
    LControlFactory::GetStringAttribute(attributes, u"Name", name);
    LControlFactory::GetStringAttribute(attributes, u"XLat", translation);
    mFontTranslations.emplace(name, translation);
    if (mCurrentControl && mCurrentControl->GetSkin() && mCurrentControl->GetSkin()->GetFontName() == name)
        mCurrentControl->GetSkin()->SetFontName(translation);
}

void LSkinReader::OnCreateParam(const XmlAttributes& attributes)
{
    // A CreateParam without an ID is skipped silently and starts no capture.
    if (!LControlFactory::GetStringAttribute(attributes, u"ID", mCurrentId))
        return;
    if (mCurrentId.IsEmpty())
        return Note("CreateParam with an empty ID");
    // Capture starts here. The first text piece will replace any earlier value stored under this
    // ID.
    mCreateParamCapture = true;
    mCreateParamFresh = true;
}

// With no current control, the table built for the list is not attached anywhere.
void LSkinReader::AttachCreateParams()
{
    if (mCurrentControl)
        mCurrentControl->SetCreateParams(mCurrentCreateParams);
}

// Pops the flag pushed for this SubControl element. Only an accepted SubControl moves the current
// control back to its parent, and the stack is popped even when it is empty or the element was
// rejected.
void LSkinReader::EndSubControl()
{
    // A SubControl that was left out made no current control to leave.
    const bool accepted = !mSubControlAccepted.empty() && mSubControlAccepted.back();
    if (!mSubControlAccepted.empty())
        mSubControlAccepted.pop_back();
    if (!accepted || !mCurrentControl)
        return;
    // The children are sorted only here, once all of them have been read.
    mCurrentControl->SortChildrenByLayoutOrder();
    // A top-level skin descriptor has no parent: its end is the Skin element's.
    if (mCurrentControl->GetParent() != nullptr)
        mCurrentControl = RCPtr<LControlDescriptor>(mCurrentControl->GetParent());
}

} // namespace Orb

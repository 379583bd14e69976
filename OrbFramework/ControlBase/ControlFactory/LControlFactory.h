// The one object through which controls come into being: the registry of control classes (class name
// to creator), everything read from the skin and string-table documents (top-level skins, named
// colorizers, parts, looks and look lists, string tables), the current skin, and the creation of
// controls from descriptors. The framework application holds it; it is used on the UI thread only.
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LSkinDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/ControlBase/ControlFactory/XmlAttributes.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orb
{

class LColorizer;
class LLayoutDescriptor;
class LLookDescriptor;
class LSkinReader;
class LVisualPartDescriptor;

class LControlFactory : public virtual LRefCountedObject
{
public:
    template <class T> using NamedMap = std::map<WString, RCPtr<T>>;

    explicit LControlFactory(const WString& name);
    ~LControlFactory() override;

    // ----- Class registry

    // Registers the creator under the class name. A name registered already keeps its first creator;
    // both calls return 0.
    int32_t RegisterControlClass(const WString& className, ControlCreateFunction create);
    // 0 and the creator of a registered class; an unregistered name throws the runtime error.
    int32_t GetControlCreateFunction(const WString& className, ControlCreateFunction& create) const;
    bool IsControlClassRegistered(const WString& className) const
    {
        return mControlClasses.count(className) != 0;
    }
    const std::map<WString, ControlCreateFunction>& GetControlClasses() const { return mControlClasses; }

    // ----- Creation

    // The descriptor's create function, looked up by its class name and cached in the descriptor the
    // first time; null for a class registered without creator. An unregistered class throws.
    ControlCreateFunction ResolveCreateFunction(LControlDescriptor& descriptor) const;

    // A control of the descriptor's class, a child of parent (null: a top-level control), into out. An
    // unregistered class throws; a class registered without creator gives null.
    template <class Control = LControl>
    RCPtr<Control>& CreateControl(RCPtr<Control>& out, const RCPtr<LControlDescriptor>& descriptor,
                                  const std::type_identity_t<RCPtr<Control>>& parent) const;

    // The current skin's top-level SubControl of that name made ready for creation: its layout marked
    // visible and its create function resolved (an unregistered class throws). Null when there is none.
    RCPtr<LControlDescriptor> PrepareTopLevelControl(const WString& name) const;
    // A top-level control of the current skin, attached to the root window; null when the skin has no
    // top-level SubControl of that name or its class has no creator.
    template <class Control = LControl, class RootWindow>
    RCPtr<Control>& CreateControlByName(RCPtr<Control>& out, const WString& name,
                                        const RCPtr<RootWindow>& rootWindow) const;
    // Applies the current skin's top-level SubControl of the control's name to the control again and
    // returns the control's result; E_FAIL for a null control or when there is no such SubControl.
    template <class Control> int32_t ReapplyDescriptor(const RCPtr<Control>& control) const;

    // The top-level SubControl of the current skin with that name (the later of two with the same
    // name); a null reference when there is none, also when no skin is current.
    const RCPtr<LControlDescriptor>& FindSubControlDescriptor(const WString& name) const;
    // A copy of source named name, with the given layout (for children that are not in the skin).
    RCPtr<LControlDescriptor>& CloneControlDescriptor(RCPtr<LControlDescriptor>& out,
                                                      const RCPtr<LControlDescriptor>& source,
                                                      const RCPtr<LLayoutDescriptor>& layout,
                                                      const WString& name) const;

    // ----- Skins

    // Lets the current top-level skin override the default font: 0 when it replaced anything, else 1
    // (also without a current skin). Arguments it does not replace keep the caller's values.
    int32_t GetSkinFont(WString& face, float& size, int32_t& style) const;
    uint32_t GetSkinCount() const { return mSkins.GetCount(); }
    const RCPtrArray<LControlDescriptor>& GetSkins() const { return mSkins; }
    int32_t GetCurrentSkinIndex() const { return mCurrentSkinIndex; }
    // 0, or E_INVALIDARG (nothing changes) for an index outside the skin list.
    int32_t SetCurrentSkinIndex(int32_t index);
    // The skin to select for a stored index (from the user's settings): the index clamped into the skin
    // list, or E_FAIL, with a debug message, when the documents hold no skin at all.
    int32_t ClampSkinIndex(int32_t storedIndex) const;

    const WString& GetName() const { return mName; }
    void SetName(const WString& name) { mName = name; }
    // Put before image and mask file names: "::" for resources, else a folder and "/".
    const WString& GetResourceFolderPrefix() const { return mResourceFolderPrefix; }
    void SetResourceFolderPrefix(const WString& prefix) { mResourceFolderPrefix = prefix; }

    // ----- String tables (each call gives a new snapshot; null when the factory has no such table)

    // The table "|" + the factory's name.
    RCPtr<LStringTable> GetApplicationStringTable() const;
    // The table "Framework".
    RCPtr<LStringTable> GetFrameworkStringTable() const;
    // The table owner + "|" + name, where owner is the class name of the owner control's descriptor,
    // or the factory's name when there is no owner.
    RCPtr<LStringTable> GetControlStringTable(const LControlDescriptor* ownerDescriptor,
                                              const WString& name) const;
    RCPtr<LStringTable> GetStringTable(const WString& tableId) const;
    const std::map<WString, StringMap, OrdinalIdLess>& GetStringMaps() const { return mStringMaps; }

    // ----- Named skin definitions (the first definition of a name wins)

    const NamedMap<LColorizer>& GetColorizers() const { return mColorizers; }
    const NamedMap<LVisualPartDescriptor>& GetParts() const { return mParts; }
    const NamedMap<LLookDescriptor>& GetLooks() const { return mLooks; }
    const NamedMap<LLookList>& GetLookLists() const { return mLookLists; }

    // ----- Loading

    // Reads the skin document at path ("::" and a name for an embedded resource, else a file) and adds
    // what it defines. 0; E_FAIL for a missing or unreadable document or a failed parse;
    // E_OUTOFMEMORY when no buffer can hold the file. The current skin becomes 0.
    int32_t LoadSkins(const WString& path);
    // Reads both string-table documents, keeping the texts of one locale per document: the
    // application's in lcid, else its primary language (0x7C04 for the traditional Chinese variants),
    // else English (9); the framework's in the locale the application's settled on, else English.
    // 0; E_FAIL when a document is missing, unreadable or fails to parse (what was read stays).
    int32_t LoadStringTables(const WString& applicationPath, const WString& frameworkPath, int32_t lcid);
    // One parse of one document (UTF-8, or UTF-16 with a byte-order mark) in the current mode. A
    // count of 0 takes bytes as a zero-terminated text. 0, or E_FAIL for malformed XML (the parser's
    // message and line are kept) or a bad element.
    int32_t ParseXml(const void* bytes, uint32_t count);
    // The parser's callbacks. Element names stay in the parser's UTF-8: they are only compared with
    // the documents' ASCII keywords.
    void XMLStartElement(const char* name, const XmlAttributes& attributes);
    void XMLEndElement(const char* name);
    void XMLCharacterData(const WString& text);

    // The parser's message and line of the last failed parse.
    const WString& GetLastParseError() const { return mLastParseError; }
    int32_t GetLastParseErrorLine() const { return mLastParseErrorLine; }
    // What the documents read so far got wrong (undefined names, elements without their object, bad
    // look indices), one line each with the document line.
    const std::vector<WString>& GetReadProblems() const;
    // The locale of the last string-table pass; the skin's FontXLat elements compare against it.
    int32_t GetWantedLCID() const;

    // ----- Attribute readers: true when the attribute is present; value unchanged when it is absent.

    static bool GetStringAttribute(const XmlAttributes& attributes, const char16_t* name, WString& value);
    // true exactly for "True".
    static bool GetBoolAttribute(const XmlAttributes& attributes, const char16_t* name, bool& value);
    // A decimal floating-point number (leading blanks skipped, 0 when there is none).
    static bool GetFloatAttribute(const XmlAttributes& attributes, const char16_t* name, float& value);
    // A code: "0x" and up to four hexadecimal digits, or else a decimal integer with optional sign.
    static bool GetIntAttribute(const XmlAttributes& attributes, const char16_t* name, int32_t& value);
    // A decimal integer: "16.7" reads 16, "0x10" reads 0.
    static bool GetDecimalAttribute(const XmlAttributes& attributes, const char16_t* name, int32_t& value);

private:
    friend class LSkinReader;

    const RCPtr<LControlDescriptor>* CurrentSkin() const;
    RCPtr<LStringTable> FindStringTable(std::u16string_view tableId) const;

    WString mName;
    WString mResourceFolderPrefix;
    RCPtrArray<LControlDescriptor> mSkins;
    int32_t mCurrentSkinIndex = 0;
    std::map<WString, ControlCreateFunction> mControlClasses;
    std::map<WString, StringMap, OrdinalIdLess> mStringMaps;
    NamedMap<LColorizer> mColorizers;
    NamedMap<LVisualPartDescriptor> mParts;
    NamedMap<LLookDescriptor> mLooks;
    NamedMap<LLookList> mLookLists;
    WString mLastParseError;
    int32_t mLastParseErrorLine = 0;
    std::unique_ptr<LSkinReader> mReader;
};

template <class Control>
RCPtr<Control>& LControlFactory::CreateControl(RCPtr<Control>& out,
                                               const RCPtr<LControlDescriptor>& descriptor,
                                               const std::type_identity_t<RCPtr<Control>>& parent) const
{
    const ControlCreateFunction create = descriptor ? ResolveCreateFunction(*descriptor) : nullptr;
    RCPtr<Control> made;
    if (create != nullptr)
        create(made, parent, descriptor);
    out = made;
    return out;
}

template <class Control, class RootWindow>
RCPtr<Control>& LControlFactory::CreateControlByName(RCPtr<Control>& out, const WString& name,
                                                     const RCPtr<RootWindow>& rootWindow) const
{
    const RCPtr<LControlDescriptor> descriptor = PrepareTopLevelControl(name);
    RCPtr<Control> made;
    if (descriptor && descriptor->GetCreateFunction() != nullptr)
    {
        descriptor->GetCreateFunction()(made, nullptr, descriptor);
        if (made)
            made->SetRootWindow(rootWindow);
    }
    out = made;
    return out;
}

template <class Control> int32_t LControlFactory::ReapplyDescriptor(const RCPtr<Control>& control) const
{
    if (!control)
        return E_FAIL;
    const RCPtr<LControlDescriptor>& descriptor = FindSubControlDescriptor(control->GetName());
    if (!descriptor)
        return E_FAIL;
    return control->ApplyDescriptor(descriptor);
}

} // namespace Orb

/*
 * Holds the factory's runtime lookups. It resolves and caches class creators, picks the current
 * skin's top-level SubControls, lets the skin override the font, and chooses and clamps the skin
 * index. It also builds string tables from the maps by their ids. Skin and string-table reading is
 * handed to an LSkinReader. The reader is created with this factory, is its friend, and answers
 * the read-problem and locale queries.
 */
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LSkinReader.h"
#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"
#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"
#include "OrbFramework/System/Debug/DebugOutput.h"

#include <string>

namespace Orb
{

// mReader is the last member declared, so every other member is already constructed when the
// reader receives *this.
LControlFactory::LControlFactory(const WString& name)
    : mName(name), mReader(std::make_unique<LSkinReader>(*this))
{
}

LControlFactory::~LControlFactory() = default;

int32_t LControlFactory::RegisterControlClass(const WString& className, ControlCreateFunction create)
{
    mControlClasses.emplace(className, create);
    return 0;
}

int32_t LControlFactory::GetControlCreateFunction(const WString& className,
                                                  ControlCreateFunction& create) const
{
    const auto found = mControlClasses.find(className);
    if (found == mControlClasses.end())
        ORB_THROW_RUNTIME_ERROR();
    create = found->second;
    return 0;
}

ControlCreateFunction LControlFactory::ResolveCreateFunction(LControlDescriptor& descriptor) const
{
    // A null cached creator only means "not resolved yet". A class registered with a null creator
    // is therefore looked up again on every call, and each time it resolves to null.
    if (descriptor.GetCreateFunction() == nullptr)
    {
        ControlCreateFunction create = nullptr;
        GetControlCreateFunction(descriptor.GetClassName(), create);
        descriptor.SetCreateFunction(create);
    }
    return descriptor.GetCreateFunction();
}

RCPtr<LControlDescriptor> LControlFactory::PrepareTopLevelControl(const WString& name) const
{
    // This is a reference into the current skin's child array, so setting the layout visible
    // changes the shared descriptor for every later use of that SubControl.
    const RCPtr<LControlDescriptor>& descriptor = FindSubControlDescriptor(name);
    if (!descriptor)
        return nullptr;
    // A top-level control is always shown when it is created, whatever its SubControl says.
    if (descriptor->GetLayout())
        descriptor->GetLayout()->SetVisible(true);
    ResolveCreateFunction(*descriptor);
    return descriptor;
}

const RCPtr<LControlDescriptor>* LControlFactory::CurrentSkin() const
{
    // The stored index can be out of range. For example, LoadSkins sets it to 0 even when the
    // document defined no skin, so with a count of 0 this returns null.
    if (mCurrentSkinIndex < 0 || uint32_t(mCurrentSkinIndex) >= mSkins.GetCount())
        return nullptr;
    const RCPtr<LControlDescriptor>& skin = mSkins.GetAt(uint32_t(mCurrentSkinIndex));
    return skin ? &skin : nullptr;
}

const RCPtr<LControlDescriptor>& LControlFactory::FindSubControlDescriptor(const WString& name) const
{
    // A static null pointer gives the not-found case a reference that outlives the call; it is
    // never assigned.
    static const RCPtr<LControlDescriptor> kNone;
    const RCPtr<LControlDescriptor>* skin = CurrentSkin();
    if (skin == nullptr)
        return kNone;
    const LControlDescriptor& top = **skin;
    // With 3 children this checks 2, 1, 0. Because the test `i-- > 0` runs before the body, a
    // count of 0 never enters the loop and never wraps around.
    for (uint32_t i = top.GetChildCount(); i-- > 0;)
    {
        const RCPtr<LControlDescriptor>& child = top.GetChild(i);
        if (child && child->GetName() == name)
            return child;
    }
    return kNone;
}

RCPtr<LControlDescriptor>& LControlFactory::CloneControlDescriptor(RCPtr<LControlDescriptor>& out,
                                                                   const RCPtr<LControlDescriptor>& source,
                                                                   const RCPtr<LLayoutDescriptor>& layout,
                                                                   const WString& name) const
{
    if (!source)
    {
        out = nullptr;
        return out;
    }
    // Only the name and layout are replaced. The children, skin, create parameters and cached
    // creator stay shared with the source.
    RCPtr<LControlDescriptor> copy = source->Copy();
    copy->SetName(name);
    copy->SetLayout(layout);
    out = copy;
    return out;
}

int32_t LControlFactory::GetSkinFont(WString& face, float& size, int32_t& style) const
{
    const RCPtr<LControlDescriptor>* top = CurrentSkin();
    if (top == nullptr || !(*top)->GetSkin())
        return 1;
    const LSkinDescriptor& skin = *(*top)->GetSkin();
    // A font size below 1 and a style of -1 count as "not set". For example, an empty name, size
    // 0.5 and style -1 change nothing and return 1, while a name alone returns 0.
    int32_t result = 1;
    if (!skin.GetFontName().IsEmpty())
    {
        face = skin.GetFontName();
        result = 0;
    }
    if (skin.GetFontSize() >= 1.0f)
    {
        size = skin.GetFontSize();
        result = 0;
    }
    if (skin.GetFontStyle() != -1)
    {
        style = skin.GetFontStyle();
        return 0;
    }
    return result;
}

int32_t LControlFactory::SetCurrentSkinIndex(int32_t index)
{
    if (index < 0 || uint32_t(index) >= mSkins.GetCount())
        return E_INVALIDARG;
    mCurrentSkinIndex = index;
    return 0;
}

// With a count of 3, a stored -2 gives 0, 5 gives 2, and 1 stays 1. E_FAIL is negative, so a
// caller can tell it from an index by its sign.
int32_t LControlFactory::ClampSkinIndex(int32_t storedIndex) const
{
    const uint32_t count = mSkins.GetCount();
    if (count == 0)
    {
        DebugOutput::Get().GetNarrowStream()
            << "The skin document defines no skin: there is nothing to show.\n"
            << std::flush;
        return E_FAIL;
    }
    if (storedIndex < 0)
        return 0;
    return uint32_t(storedIndex) >= count ? int32_t(count - 1) : storedIndex;
}

RCPtr<LStringTable> LControlFactory::GetStringTable(const WString& tableId) const
{
    return FindStringTable(std::u16string_view(tableId.GetData(), tableId.GetLength()));
}

RCPtr<LStringTable> LControlFactory::FindStringTable(std::u16string_view tableId) const
{
    const auto found = mStringMaps.find(tableId);
    if (found == mStringMaps.end())
        return nullptr;
    return RCPtr<LStringTable>(new LStringTable(found->second));
}

RCPtr<LStringTable> LControlFactory::GetApplicationStringTable() const
{
    // With the factory name "App" the table id is "|App".
    return GetStringTable(u"|" + mName);
}

RCPtr<LStringTable> LControlFactory::GetFrameworkStringTable() const
{
    return GetStringTable(WString(u"Framework"));
}

RCPtr<LStringTable> LControlFactory::GetControlStringTable(const LControlDescriptor* ownerDescriptor,
                                                           const WString& name) const
{
    // For an owner of class "Button" and the name "Ok" the key is "Button|Ok"; with no owner it is
    // the factory's name, "|" and the name.
    const WString& owner = ownerDescriptor != nullptr ? ownerDescriptor->GetClassName() : mName;
    // Asked once for every control made: the key "<owner>|<name>" is put together in one buffer and
    // looked up as it is.
    std::u16string key;
    key.reserve(owner.GetLength() + 1 + name.GetLength());
    key.append(owner.GetData(), owner.GetLength()).append(1, u'|').append(name.GetData(), name.GetLength());
    return FindStringTable(key);
}

const std::vector<WString>& LControlFactory::GetReadProblems() const
{
    // The reader lives as long as the factory, so these problems pile up across every document it
    // reads.
    return mReader->GetProblems();
}

int32_t LControlFactory::GetWantedLCID() const
{
    return mReader->GetWantedLCID();
}

} // namespace Orb

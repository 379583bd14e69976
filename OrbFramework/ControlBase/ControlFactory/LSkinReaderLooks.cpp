// The skin document's named definitions: colorizers, parts, looks with their docked parts and text
// properties, and look lists.
#include "OrbFramework/ControlBase/ControlFactory/LSkinReader.h"

#include "OrbFramework/ControlBase/Look/LDockedPart.h"
#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"
#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"

namespace Orb
{

namespace
{

using Factory = LControlFactory;

// More looks than any control could show; a larger count is a broken document, not a list to allocate.
constexpr int32_t kMaxLooksInList = 4096;

// Converts to UTF-8 because SetFromHexString takes a narrow string.
RGBAColor ColorFrom(const WString& text)
{
    RGBAColor color;
    color.SetFromHexString(text.ToUTF8().GetData());
    return color;
}

// "Tile" gives 1, "Center" gives 2, and any other text, unknown ones included, gives 0.
int32_t ResizeTypeFrom(const WString& text)
{
    if (text == u"Tile")
        return 1;
    if (text == u"Center")
        return 2;
    return 0;
}

// Inserts under name unless the name is taken (the first definition stays); false when it was taken.
template <class T> bool InsertFirst(Factory::NamedMap<T>& map, const WString& name, const RCPtr<T>& value)
{
    // emplace leaves an existing entry untouched, and the second member of its result tells
    // whether the insert happened.
    return map.emplace(name, value).second;
}

} // namespace

// The element text becomes the note, with the missing name as its detail.
RCPtr<LVisualPartDescriptor> LSkinReader::FindPart(const WString& name, const char* element)
{
    const auto found = mFactory.mParts.find(name);
    if (found != mFactory.mParts.end())
        return found->second;
    Note(element, name);
    return nullptr;
}

void LSkinReader::OnColorizer(const XmlAttributes& attributes)
{
    WString name;
    WString type;
    WString color;
    // All three attributes are required. The note carries whatever Name was read, which may be
    // empty.
    if (!Factory::GetStringAttribute(attributes, u"Name", name) ||
        !Factory::GetStringAttribute(attributes, u"ColorType", type) ||
        !Factory::GetStringAttribute(attributes, u"Color", color))
        return Note("Colorizer without Name, ColorType or Color", name);
    // Any ColorType other than the two gradient names, unknown ones included, gives a solid
    // colorizer.
    int32_t kind = type == u"LinearGradient"   ? LColorizer::kLinearGradient
                   : type == u"RadialGradient" ? LColorizer::kRadialGradient
                                               : LColorizer::kSolid;
    PointT<float> start;
    PointT<float> end;
    RGBAColor endColor;
    if (kind != LColorizer::kSolid)
    {
        // A gradient needs all five of its attributes; the points read stay even when it falls back.
        WString endText;
        // Bitwise & rather than && makes every attribute get read even after one is missing. For
        // example, without GradientStartY the start X and both end coordinates are still read.
        const bool complete = Factory::GetStringAttribute(attributes, u"GradientEndColor", endText) &
                              Factory::GetFloatAttribute(attributes, u"GradientStartX", start.x) &
                              Factory::GetFloatAttribute(attributes, u"GradientStartY", start.y) &
                              Factory::GetFloatAttribute(attributes, u"GradientEndX", end.x) &
                              Factory::GetFloatAttribute(attributes, u"GradientEndY", end.y);
        if (complete)
            endColor = ColorFrom(endText);
        else
            kind = LColorizer::kSolid;
    }
    // The colorizer is created even when the name is taken; it is then dropped, and the first one
    // stays in the map.
    if (!InsertFirst(mFactory.mColorizers, name,
                     LColorizer::Create(name, kind, ColorFrom(color), endColor, start, end)))
        Note("Colorizer defined twice; the first stays", name);
}

void LSkinReader::OnPart(const XmlAttributes& attributes)
{
    WString name;
    int32_t width = 0;
    int32_t height = 0;
    WString resize;
    // Name, Width, Height and ResizeType are all required. The note carries whatever Name was
    // read.
    if (!Factory::GetStringAttribute(attributes, u"Name", name) ||
        !Factory::GetIntAttribute(attributes, u"Width", width) ||
        !Factory::GetIntAttribute(attributes, u"Height", height) ||
        !Factory::GetStringAttribute(attributes, u"ResizeType", resize))
        return Note("Part without Name, Width, Height or ResizeType", name);

    const WString& prefix = mFactory.GetResourceFolderPrefix();
    ImageSource image;
    WString file;
    // An image needs its file and both locations. Its size is the part's Width and Height, so the
    // source rectangle is (x, y, width, height) in that file.
    if (Factory::GetStringAttribute(attributes, u"ImageFile", file) && !file.IsEmpty() &&
        Factory::GetIntAttribute(attributes, u"ImageLocX", image.x) &&
        Factory::GetIntAttribute(attributes, u"ImageLocY", image.y))
    {
        // Resource names do not depend on case; file names on this system do, so they stay as written.
        image.path = prefix + (prefix == u"::" ? file.ToLower() : file);
        image.width = width;
        image.height = height;
    }

    RCPtr<LColorizer> colorizer;
    WString colorizerName;
    // A named colorizer must already be defined earlier in the document; otherwise the part goes
    // on without one.
    if (Factory::GetStringAttribute(attributes, u"ColorizerName", colorizerName))
    {
        const auto found = mFactory.mColorizers.find(colorizerName);
        if (found != mFactory.mColorizers.end())
            colorizer = found->second;
        else
            Note("Part names an undefined Colorizer", colorizerName);
    }
    float alpha = 1.0f;
    Factory::GetFloatAttribute(attributes, u"ColorizerAlphaMod", alpha);
    ImageSource mask;
    WString maskFile;
    Factory::GetStringAttribute(attributes, u"ColorizerMaskFile", maskFile);
    // A mask is kept only with both locations and a non-empty file. Unlike the image path, its
    // file name is never lowered for the resource prefix.
    if (Factory::GetIntAttribute(attributes, u"MaskLocX", mask.x) &&
        Factory::GetIntAttribute(attributes, u"MaskLocY", mask.y) && !maskFile.IsEmpty())
    {
        mask.path = prefix + maskFile;
        mask.width = width;
        mask.height = height;
    }

    const int32_t resizeType = ResizeTypeFrom(resize);
    RCPtr<LVisualPartDescriptor> part;
    // An image takes precedence: a part with both an image and a colorizer becomes an image part,
    // and the colorizer is passed along to it.
    if (!image.path.IsEmpty())
        part = LVisualPartDescriptor::CreateImagePart(name, image, resizeType, colorizer, alpha, mask);
    else if (colorizer)
        part = LVisualPartDescriptor::CreateColorPart(name, colorizer, PointT<int32_t>{width, height},
                                                      resizeType, alpha, mask);
    // A part with neither an image nor a colorizer is noted and left out of the map.
    if (!part)
        return Note("Part with neither an image nor a colorizer", name);
    if (!InsertFirst(mFactory.mParts, name, part))
        Note("Part defined twice; the first stays", name);
}

void LSkinReader::OnLookDefinition(const XmlAttributes& attributes)
{
    WString name;
    if (!Factory::GetStringAttribute(attributes, u"Name", name))
        return Note("Look without Name");
    // The new look becomes the current look, which the following ClientPart, NonClientPart and
    // TextProperties elements fill.
    mCurrentLook = LLookDescriptor::Create(name);
    // A look of a name that is taken still receives the parts that follow, but stays out of the map.
    if (!InsertFirst(mFactory.mLooks, name, mCurrentLook))
        Note("Look defined twice; the first stays", name);
}

void LSkinReader::OnClientPart(const XmlAttributes& attributes)
{
    if (!mCurrentLook)
        return Note("ClientPart outside any Look");
    WString name;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The name and all four offsets are required for a client part.
    if (!Factory::GetStringAttribute(attributes, u"Name", name) ||
        !Factory::GetIntAttribute(attributes, u"OffsetLeft", left) ||
        !Factory::GetIntAttribute(attributes, u"OffsetTop", top) ||
        !Factory::GetIntAttribute(attributes, u"OffsetRight", right) ||
        !Factory::GetIntAttribute(attributes, u"OffsetBottom", bottom))
        return Note("ClientPart without Name or its four offsets", name);
    const RCPtr<LVisualPartDescriptor> part = FindPart(name, "ClientPart names an undefined Part");
    if (part)
        mCurrentLook->mClientPart = LDockedPart::Create(part, LDockedPart::kAll, left, top, right, bottom);
}

void LSkinReader::OnNonClientPart(const XmlAttributes& attributes)
{
    if (!mCurrentLook)
        return Note("NonClientPart outside any Look");
    WString name;
    if (!Factory::GetStringAttribute(attributes, u"Name", name))
        return Note("NonClientPart without Name");
    const RCPtr<LVisualPartDescriptor> part = FindPart(name, "NonClientPart names an undefined Part");
    if (!part)
        return;
    // given collects one bit for each offset that is present. For example, with only OffsetLeft
    // and OffsetTop present, given is kLeft | kTop.
    int32_t offsets[4] = {0, 0, 0, 0};
    const char16_t* offsetNames[4] = {u"OffsetLeft", u"OffsetTop", u"OffsetRight", u"OffsetBottom"};
    const int32_t offsetBits[4] = {LDockedPart::kLeft, LDockedPart::kTop, LDockedPart::kRight,
                                   LDockedPart::kBottom};
    int32_t given = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (Factory::GetIntAttribute(attributes, offsetNames[i], offsets[i]))
            given |= offsetBits[i];
    }
    int32_t width = 0;
    int32_t height = 0;
    Factory::GetIntAttribute(attributes, u"Width", width);
    Factory::GetIntAttribute(attributes, u"Height", height);
    // Non-client parts are appended in document order, and a look may have any number of them.
    mCurrentLook->mNonClientParts.Append(
        LDockedPart::Create(part, given, offsets[0], offsets[1], offsets[2], offsets[3], width, height));
}

void LSkinReader::OnTextProperties(const XmlAttributes& attributes)
{
    if (!mCurrentLook)
        return Note("TextProperties outside any Look");
    LLookDescriptor& look = *mCurrentLook;
    float leftRel = 0, rightRel = 0, topRel = 0, bottomRel = 0, hAlign = 0, vAlign = 0;
    int32_t leftAbs = 0, rightAbs = 0, topAbs = 0, bottomAbs = 0;
    WString foreground;
    // All eleven attributes are required.
    if (!Factory::GetFloatAttribute(attributes, u"TextLeftRel", leftRel) ||
        !Factory::GetFloatAttribute(attributes, u"TextRightRel", rightRel) ||
        !Factory::GetFloatAttribute(attributes, u"TextTopRel", topRel) ||
        !Factory::GetFloatAttribute(attributes, u"TextBottomRel", bottomRel) ||
        !Factory::GetIntAttribute(attributes, u"TextLeftAbs", leftAbs) ||
        !Factory::GetIntAttribute(attributes, u"TextRightAbs", rightAbs) ||
        !Factory::GetIntAttribute(attributes, u"TextTopAbs", topAbs) ||
        !Factory::GetIntAttribute(attributes, u"TextBottomAbs", bottomAbs) ||
        !Factory::GetFloatAttribute(attributes, u"TextHAlign", hAlign) ||
        !Factory::GetFloatAttribute(attributes, u"TextVAlign", vAlign) ||
        !Factory::GetStringAttribute(attributes, u"TextForegroundPart", foreground))
        return Note("TextProperties without all eleven attributes", look.mName);
    // The look's text properties change only when the foreground part exists, so a failed element
    // leaves any earlier values in place.
    const RCPtr<LVisualPartDescriptor> part = FindPart(foreground, "TextProperties names an undefined Part");
    if (!part)
        return;
    look.mHasTextProperties = true;
    look.mTextLeftRel = leftRel;
    look.mTextLeftAbs = leftAbs;
    look.mTextRightRel = rightRel;
    look.mTextRightAbs = rightAbs;
    look.mTextTopRel = topRel;
    look.mTextTopAbs = topAbs;
    look.mTextBottomRel = bottomRel;
    look.mTextBottomAbs = bottomAbs;
    look.mTextHAlign = hAlign;
    look.mTextVAlign = vAlign;
    look.mTextForegroundPart = part;
}

void LSkinReader::OnLookList(const XmlAttributes& attributes)
{
    WString name;
    int32_t count = 0;
    if (!Factory::GetStringAttribute(attributes, u"Name", name) ||
        !Factory::GetIntAttribute(attributes, u"NumLooks", count))
        return Note("LookList without Name or NumLooks", name);
    // Under LookLists there is no current control, so the list is defined without being attached
    // to a skin.
    const RCPtr<LSkinDescriptor> skin = mCurrentControl ? mCurrentControl->GetSkin() : nullptr;
    if (mCurrentControl && !skin)
        Note("LookList inside a SubControl that has no Skin yet", name);
    const auto found = mFactory.mLookLists.find(name);
    // A repeated name reuses the first list. mCurrentLookList is cleared, so this element's Look
    // entries are noted as outside any new LookList.
    if (found != mFactory.mLookLists.end())
    {
        // Defined already: the first definition is used, and this element's entries are ignored.
        if (skin)
            skin->SetLookList(found->second);
        mCurrentLookList = nullptr;
        return;
    }
    // A count outside 0..4096 is noted and creates no list. mCurrentLookList is left as it was.
    if (count < 0 || count > kMaxLooksInList)
        return Note("LookList with a look count outside 0..4096", name);
    // A list with count entries, registered under its name and attached to the current skin when
    // there is one.
    mCurrentLookList = RCPtr<LLookList>(new LLookList(uint32_t(count)));
    mFactory.mLookLists.emplace(name, mCurrentLookList);
    if (skin)
        skin->SetLookList(mCurrentLookList);
}

void LSkinReader::OnLookListEntry(const XmlAttributes& attributes)
{
    if (!mCurrentLookList)
        return Note("Look entry outside any new LookList");
    WString name;
    int32_t index = 0;
    // Index is read as a decimal number. The look it names must be defined earlier in the
    // document.
    if (!Factory::GetStringAttribute(attributes, u"Name", name) ||
        !Factory::GetDecimalAttribute(attributes, u"Index", index))
        return Note("Look entry without Name or Index", name);
    const auto look = mFactory.mLooks.find(name);
    if (look == mFactory.mLooks.end())
        return Note("Look entry names an undefined Look", name);
    // For example, with NumLooks 3, an Index of 3 or -1 is noted and dropped.
    if (index < 0 || uint32_t(index) >= mCurrentLookList->GetCount())
        return Note("Look entry with an Index outside its LookList", name);
    // Assigning the entry replaces any look stored earlier at the same index.
    mCurrentLookList->GetAt(uint32_t(index)) = look->second;
}

} // namespace Orb

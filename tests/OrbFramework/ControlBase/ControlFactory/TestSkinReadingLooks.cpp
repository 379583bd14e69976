// The skin document's named definitions: colorizers, parts, looks and look lists.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include "OrbFramework/ControlBase/ControlFactory/Support/FactoryTestSupport.h"
#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"
#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"

#include <gtest/gtest.h>

#include <string>

namespace Orb
{
namespace
{

using Testing::ParseSkin;

// Wraps the body in an `<R>` root, parses it into a new factory named "App", and expects 0 from
// ParseSkin. The body is streamed after a failed check so the offending skin text is shown. The
// prefix becomes the resource-folder prefix that image and mask paths are built on.
RCPtr<LControlFactory> Parsed(const std::string& body, const char16_t* prefix = u"::")
{
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
    factory->SetResourceFolderPrefix(WString(prefix));
    EXPECT_EQ(ParseSkin(*factory, "<R>" + body + "</R>"), 0) << body;
    return factory;
}

// Returns null for an absent name rather than inserting one, so tests can assert with EXPECT_FALSE
// that a rejected definition was never stored.
template <class T> RCPtr<T> Named(const LControlFactory::NamedMap<T>& map, const char16_t* name)
{
    const auto found = map.find(WString(name));
    return found == map.end() ? nullptr : found->second;
}

TEST(SkinReadingLooks, ColorizerKinds)
{
    // Eight Colorizer elements are read. The second "solid", the one without a Color and the one
    // without a Name must all be rejected.
    const RCPtr<LControlFactory> factory = Parsed(R"(
  <Colorizer Name="solid" ColorType="SolidFill" Color="0x80FF0000"/>
  <Colorizer Name="other" ColorType="Color" Color="0xFF00FF00" GradientEndColor="0xFF0000FF"/>
  <Colorizer Name="linear" ColorType="LinearGradient" Color="0xFF000000" GradientEndColor="0xFFFFFFFF"
             GradientStartX="0" GradientStartY="0.25" GradientEndX="1" GradientEndY="0.75"/>
  <Colorizer Name="radial" ColorType="RadialGradient" Color="0xFF000000" GradientEndColor="0xFF0000FF"
             GradientStartX="0.5" GradientStartY="0.5" GradientEndX="1" GradientEndY="1"/>
  <Colorizer Name="halfLinear" ColorType="LinearGradient" Color="0xFF000000" GradientEndColor="0xFFFFFFFF"
             GradientStartX="0.5" GradientStartY="0.5" GradientEndX="1"/>
  <Colorizer Name="solid" ColorType="SolidFill" Color="0xFF0000FF"/>
  <Colorizer Name="noColor" ColorType="SolidFill"/>
  <Colorizer ColorType="SolidFill" Color="0xFF0000FF"/>)");
    const auto& colorizers = factory->GetColorizers();
    // Five remain: solid, other, linear, radial and halfLinear. The duplicate "solid", "noColor"
    // and the nameless colorizer are not stored.
    EXPECT_EQ(colorizers.size(), 5u);

    const RCPtr<LColorizer> solid = Named(colorizers, u"solid");
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->GetKind(), LColorizer::kSolid);
    // The later "solid" with 0xFF0000FF does not replace this one.
    EXPECT_EQ(solid->GetColor().ToARGB(), 0x80FF0000u); // the first definition stays
    EXPECT_EQ(solid->GetEndColor().ToARGB(), 0u);
    // ColorType "Color" is not a gradient kind, so it reads as solid and its GradientEndColor is
    // dropped to 0.
    EXPECT_EQ(Named(colorizers, u"other")->GetKind(), LColorizer::kSolid);
    EXPECT_EQ(Named(colorizers, u"other")->GetEndColor().ToARGB(), 0u);

    const RCPtr<LColorizer> linear = Named(colorizers, u"linear");
    EXPECT_EQ(linear->GetKind(), LColorizer::kLinearGradient);
    EXPECT_EQ(linear->GetEndColor().ToARGB(), 0xFFFFFFFFu);
    // Fractional gradient coordinates are kept exactly; 0.25 and 0.75 compare equal as floats.
    EXPECT_EQ(linear->GetStartPoint().y, 0.25f);
    EXPECT_EQ(linear->GetEndPoint().y, 0.75f);
    EXPECT_EQ(Named(colorizers, u"radial")->GetKind(), LColorizer::kRadialGradient);

    // Without GradientEndY: solid, with a zero end colour, the points read so far kept.
    const RCPtr<LColorizer> half = Named(colorizers, u"halfLinear");
    EXPECT_EQ(half->GetKind(), LColorizer::kSolid);
    EXPECT_EQ(half->GetEndColor().ToARGB(), 0u);
    EXPECT_EQ(half->GetStartPoint().x, 0.5f);
    EXPECT_EQ(half->GetEndPoint().x, 1.0f);
}

TEST(SkinReadingLooks, PartsAreImagePartsColourPartsOrNothing)
{
    // Six parts are offered. "nothing" has an empty image and no colorizer, "unknownColour" names
    // a colorizer that was never defined, and "noSize" lacks Width and Height. All three must be
    // rejected.
    const RCPtr<LControlFactory> factory = Parsed(R"(
  <Colorizer Name="fill" ColorType="SolidFill" Color="0xFF123456"/>
  <Part Name="image" Width="0x20" Height="24" ResizeType="Tile" ImageFile="Buttons Sheet.PNG" ImageLocX="4"
        ImageLocY="0x18" ColorizerName="fill" ColorizerAlphaMod="0.5" ColorizerMaskFile="Masks.png"
        MaskLocX="1" MaskLocY="2"/>
  <Part Name="colour" Width="10" Height="12" ResizeType="Center" ColorizerName="fill" ImageFile="X.png"
        ImageLocX="0"/>
  <Part Name="stretch" Width="1" Height="1" ResizeType="Anything" ColorizerName="fill"
        ColorizerMaskFile="M.png" MaskLocX="0"/>
  <Part Name="nothing" Width="1" Height="1" ResizeType="Stretch" ImageFile="" ImageLocX="0" ImageLocY="0"/>
  <Part Name="unknownColour" Width="1" Height="1" ResizeType="Stretch" ColorizerName="nope"/>
  <Part Name="noSize" ResizeType="Stretch" ColorizerName="fill"/>)");
    const auto& parts = factory->GetParts();
    // Only image, colour and stretch survive.
    EXPECT_EQ(parts.size(), 3u);

    const RCPtr<LVisualPartDescriptor> image = Named(parts, u"image");
    ASSERT_TRUE(image);
    // Under the "::" prefix the image file name is lowercased and appended to the prefix. The
    // space inside the name is kept.
    EXPECT_EQ(image->mImage.path, u"::buttons sheet.png");
    EXPECT_EQ(image->mImage.x, 4);
    // Numeric attributes accept hex: ImageLocY "0x18" gives 24, and Width "0x20" gives the 32
    // checked below.
    EXPECT_EQ(image->mImage.y, 24);
    // The image rectangle takes its size from the part's Width and Height, not from the image
    // file.
    EXPECT_EQ(image->mImage.width, 32);
    EXPECT_EQ(image->mImage.height, 24);
    // ResizeType "Tile" reads as 1, "Center" as 2, and an unrecognised name such as "Anything" as
    // 0.
    EXPECT_EQ(image->mResizeType, 1);
    EXPECT_EQ(image->mAlphaModulation, 0.5f);
    EXPECT_TRUE(image->mColorizer);
    // Unlike the image file, the mask file name keeps its case under the "::" prefix.
    EXPECT_EQ(image->mMask.path, u"::Masks.png");
    EXPECT_EQ(image->mMask.x, 1);
    EXPECT_EQ(image->mMask.y, 2);
    // The mask rectangle also takes its width from the part's Width, 32.
    EXPECT_EQ(image->mMask.width, 32);

    // An image without both locations falls back to the colorizer.
    const RCPtr<LVisualPartDescriptor> colour = Named(parts, u"colour");
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->mImage.path.IsEmpty());
    EXPECT_EQ(colour->mSize.x, 10);
    EXPECT_EQ(colour->mSize.y, 12);
    EXPECT_EQ(colour->mResizeType, 2);
    // Without ColorizerAlphaMod the alpha modulation defaults to 1.
    EXPECT_EQ(colour->mAlphaModulation, 1.0f);

    const RCPtr<LVisualPartDescriptor> stretch = Named(parts, u"stretch");
    EXPECT_EQ(stretch->mResizeType, 0);
    EXPECT_TRUE(stretch->mMask.path.IsEmpty()); // a mask needs both locations
}

TEST(SkinReadingLooks, LooseImageFilesKeepTheirCase)
{
    // With a folder prefix other than "::", the file name is appended as written. Its case is
    // kept.
    const RCPtr<LControlFactory> factory = Parsed(
        R"(<Part Name="p" Width="1" Height="1" ResizeType="Stretch" ImageFile="Buttons.png" ImageLocX="0" ImageLocY="0"/>)",
        u"/opt/skin/");
    EXPECT_EQ(Named(factory->GetParts(), u"p")->mImage.path, u"/opt/skin/Buttons.png");
}

// A shared colorizer and two 8×8 parts, "a" and "b", that the look tests dock.
const char* kLookParts = R"(
  <Colorizer Name="fill" ColorType="SolidFill" Color="0xFF123456"/>
  <Part Name="a" Width="8" Height="8" ResizeType="Stretch" ColorizerName="fill"/>
  <Part Name="b" Width="8" Height="8" ResizeType="Stretch" ColorizerName="fill"/>)";

TEST(SkinReadingLooks, LooksGatherTheirDockedPartsAndTextProperties)
{
    // The ClientPart before Looks belongs to no look and is skipped. The look "button" is defined
    // twice, and only its first definition may count.
    const RCPtr<LControlFactory> factory = Parsed(std::string(kLookParts) + R"(
  <ClientPart Name="a" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
  <Looks>
    <Look Name="button">
      <ClientPart Name="a" OffsetLeft="1" OffsetTop="2" OffsetRight="-3" OffsetBottom="-4"/>
      <ClientPart Name="b" OffsetLeft="0" OffsetTop="0" OffsetRight="0"/>
      <NonClientParts Name="x">
        <NonClientPart Name="b" OffsetLeft="2" OffsetBottom="0x3" Width="10" Height="0"/>
        <NonClientPart Name="missing" OffsetLeft="2"/>
        <NonClientPart Name="a" OffsetTop="1" OffsetRight="1" Height="5"/>
      </NonClientParts>
      <TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0.25" TextBottomRel="1" TextLeftAbs="4"
                      TextRightAbs="-4" TextTopAbs="0" TextBottomAbs="-2" TextHAlign="0.5" TextVAlign="1"
                      TextForegroundPart="b"/>
    </Look>
    <Look Name="noText">
      <TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0" TextBottomRel="1" TextLeftAbs="4"
                      TextRightAbs="-4" TextTopAbs="0" TextBottomAbs="0" TextHAlign="0.5" TextVAlign="0.5"
                      TextForegroundPart="missing"/>
      <TextProperties TextLeftRel="0"/>
    </Look>
    <Look Name="button"><ClientPart Name="b" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
  </Looks>)");
    const RCPtr<LLookDescriptor> button = Named(factory->GetLooks(), u"button");
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->mClientPart);
    // The client part stays "a". Neither the second ClientPart "b" in the same look nor the later
    // "button" look replaces it.
    EXPECT_EQ(button->mClientPart->mPart, Named(factory->GetParts(), u"a"));
    // All four offsets were given, so the mask is kAll.
    EXPECT_EQ(button->mClientPart->mGivenOffsets, LDockedPart::kAll);
    EXPECT_EQ(button->mClientPart->mRight, -3);
    EXPECT_EQ(button->mClientPart->mBottom, -4);
    // No Width attribute was given, so mHasWidth stays false.
    EXPECT_FALSE(button->mClientPart->mHasWidth);

    // The NonClientPart naming "missing" is dropped. The other two keep their document order.
    ASSERT_EQ(button->mNonClientParts.GetCount(), 2u);
    const RCPtr<LDockedPart>& first = button->mNonClientParts.GetAt(0);
    EXPECT_EQ(first->mPart, Named(factory->GetParts(), u"b"));
    // Only OffsetLeft and OffsetBottom were given, so only those bits are set. OffsetBottom "0x3"
    // reads as 3.
    EXPECT_EQ(first->mGivenOffsets, LDockedPart::kLeft | LDockedPart::kBottom);
    EXPECT_EQ(first->mBottom, 3);
    EXPECT_TRUE(first->mHasWidth);
    EXPECT_EQ(first->mWidth, 10);
    // Height="0" counts as no height, while Width="10" sets mHasWidth.
    EXPECT_FALSE(first->mHasHeight);
    const RCPtr<LDockedPart>& second = button->mNonClientParts.GetAt(1);
    // The second entry is part "a", which gives OffsetTop and OffsetRight and a Height of 5.
    EXPECT_EQ(second->mGivenOffsets, LDockedPart::kTop | LDockedPart::kRight);
    EXPECT_TRUE(second->mHasHeight);

    EXPECT_TRUE(button->mHasTextProperties);
    EXPECT_EQ(button->mTextTopRel, 0.25f);
    EXPECT_EQ(button->mTextRightAbs, -4);
    EXPECT_EQ(button->mTextBottomAbs, -2);
    EXPECT_EQ(button->mTextHAlign, 0.5f);
    EXPECT_EQ(button->mTextVAlign, 1.0f);
    // TextForegroundPart is resolved to the part object itself, here "b".
    EXPECT_EQ(button->mTextForegroundPart, Named(factory->GetParts(), u"b"));

    // The first TextProperties names an undefined part and the second lacks most attributes.
    // Neither one marks the look as having text properties.
    EXPECT_FALSE(Named(factory->GetLooks(), u"noText")->mHasTextProperties);
}

// Defines the looks "up" and "down" for the look-list tests to reference.
const char* kLookLists = R"(
  <Colorizer Name="fill" ColorType="SolidFill" Color="0xFF123456"/>
  <Part Name="a" Width="8" Height="8" ResizeType="Stretch" ColorizerName="fill"/>
  <Looks><Look Name="up"/><Look Name="down"/></Looks>)";

TEST(SkinReadingLooks, LookListsHoldTheirEntriesAndIgnoreBadOnes)
{
    // Traced for "button": "down" at 14 and at -1 are out of range, "nope" is unknown, and "down"
    // at 2.9 lands in slot 2. The bare Look at index 3 still reaches the list. The second "button"
    // list, and the Look at index 4 after it, change nothing. Lists with a negative or huge
    // NumLooks are rejected, while NumLooks 0 gives an empty list whose entry is ignored.
    const RCPtr<LControlFactory> factory = Parsed(std::string(kLookLists) + R"(
  <Look Name="up" Index="0"/>
  <LookLists>
    <LookList Name="button" NumLooks="14">
      <Look Name="up" Index="0"/><Look Name="down" Index="6"/><Look Name="down" Index="14"/>
      <Look Name="down" Index="-1"/><Look Name="nope" Index="1"/><Look Name="down" Index="2.9"/>
    </LookList>
    <Look Name="down" Index="3"/>
    <LookList Name="button" NumLooks="2"><Look Name="down" Index="0"/></LookList>
    <Look Name="down" Index="4"/>
    <LookList Name="negative" NumLooks="-2"><Look Name="up" Index="0"/></LookList>
    <LookList Name="huge" NumLooks="2000000000"/>
    <LookList Name="empty" NumLooks="0"><Look Name="up" Index="0"/></LookList>
  </LookLists>)");
    const RCPtr<LLookList> button = Named(factory->GetLookLists(), u"button");
    ASSERT_TRUE(button);
    // The list is sized by NumLooks, 14, whether or not its slots are filled.
    ASSERT_EQ(button->GetCount(), 14u);
    EXPECT_EQ(button->GetAt(0), Named(factory->GetLooks(), u"up"));
    // The fractional index 2.9 is truncated to 2.
    EXPECT_EQ(button->GetAt(2), Named(factory->GetLooks(), u"down"));
    // A Look after the list's end still fills it; the second definition and what follows it fill nothing.
    EXPECT_EQ(button->GetAt(3), Named(factory->GetLooks(), u"down"));
    EXPECT_EQ(button->GetAt(6), Named(factory->GetLooks(), u"down"));
    // Slot 1 held the unknown "nope" and slot 4 was named only after the duplicate list. The rest
    // were never named, so all of these stay null.
    for (uint32_t i : {1u, 4u, 5u, 7u, 8u, 13u})
        EXPECT_FALSE(button->GetAt(i)) << i;
    // NumLooks -2 rejects the whole list, its entry included.
    EXPECT_FALSE(Named(factory->GetLookLists(), u"negative"));
    EXPECT_FALSE(Named(factory->GetLookLists(), u"huge"));
    ASSERT_TRUE(Named(factory->GetLookLists(), u"empty"));
    EXPECT_EQ(Named(factory->GetLookLists(), u"empty")->GetCount(), 0u);
}

TEST(SkinReadingLooks, SkinsBindLookListsByNameOrWhereTheyAreDefined)
{
    // Each SubControl shows a different way for its skin to get a look list: a LookList attribute,
    // a LookList element after the Skin, a list name already in use, or no Skin at all.
    const RCPtr<LControlFactory> factory = Parsed(std::string(kLookLists) + R"(
  <LookLists><LookList Name="shared" NumLooks="1"><Look Name="up" Index="0"/></LookList></LookLists>
  <Skin Name="Top">
    <SubControl Class="C" Name="byName"><Skin Name="s" LookList="shared"/></SubControl>
    <SubControl Class="C" Name="undefined"><Skin Name="s" LookList="later"/></SubControl>
    <SubControl Class="C" Name="inline"><Skin Name="s"/>
      <LookList Name="own" NumLooks="2"><Look Name="down" Index="1"/></LookList></SubControl>
    <SubControl Class="C" Name="reused"><Skin Name="s"/><LookList Name="shared" NumLooks="5"/></SubControl>
    <SubControl Class="C" Name="noSkin"><LookList Name="orphan" NumLooks="1"/></SubControl>
  </Skin>)");
    // Assumes each named sub-control and its skin exist, so it is used only for sub-controls that
    // declare a Skin.
    const auto lookListOf = [&factory](const char16_t* name)
    { return factory->FindSubControlDescriptor(WString(name))->GetSkin()->GetLookList(); };
    EXPECT_EQ(lookListOf(u"byName"), Named(factory->GetLookLists(), u"shared"));
    // "later" is never defined anywhere, so the binding stays null rather than being resolved
    // afterwards.
    EXPECT_FALSE(lookListOf(u"undefined"));
    ASSERT_TRUE(lookListOf(u"inline"));
    // A LookList that follows the Skin inside the same SubControl binds to that skin, and its
    // entry at index 1 is filled.
    EXPECT_EQ(lookListOf(u"inline")->GetAt(1), Named(factory->GetLooks(), u"down"));
    // The name "shared" is already defined, so the skin gets the existing list. The new NumLooks
    // of 5 is ignored and the count stays 1.
    EXPECT_EQ(lookListOf(u"reused"), Named(factory->GetLookLists(), u"shared"));
    EXPECT_EQ(lookListOf(u"reused")->GetCount(), 1u);
    EXPECT_FALSE(factory->FindSubControlDescriptor(WString(u"noSkin"))->GetSkin());
    // Without a Skin, the sub-control's LookList is still defined under its own name.
    EXPECT_TRUE(Named(factory->GetLookLists(), u"orphan"));
}

TEST(SkinReadingLooks, ElementsWithoutTheirLookAreLeftOut)
{
    // Reading goes on: the valid part after the broken elements is defined.
    const RCPtr<LControlFactory> factory = Parsed(std::string(kLookParts) + R"(
  <NonClientPart Name="a"/>
  <TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0" TextBottomRel="1" TextLeftAbs="4"
                  TextRightAbs="-4" TextTopAbs="0" TextBottomAbs="0" TextHAlign="0.5" TextVAlign="0.5"
                  TextForegroundPart="a"/>
  <Looks><Look/></Looks>
  <Part Name="after" Width="1" Height="1" ResizeType="Stretch" ColorizerName="fill"/>)");
    // The NonClientPart and TextProperties outside any Look are skipped, and the nameless Look is
    // not stored.
    EXPECT_TRUE(factory->GetLooks().empty());
    EXPECT_TRUE(Named(factory->GetParts(), u"after"));
}

} // namespace
} // namespace Orb

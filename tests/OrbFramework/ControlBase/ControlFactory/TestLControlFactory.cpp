// The factory's class registry, its look-ups in the current skin, skin selection and string tables.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/Support/FactoryTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Orb
{
namespace
{

using Testing::ParseSkin;

// These creators do nothing; only their addresses matter, so the tests can tell which one the
// registry kept.
RCPtr<LControl>& FirstCreator(RCPtr<LControl>& out, const RCPtr<LControl>&, const RCPtr<LControlDescriptor>&)
{
    return out;
}

RCPtr<LControl>& SecondCreator(RCPtr<LControl>& out, const RCPtr<LControl>&, const RCPtr<LControlDescriptor>&)
{
    return out;
}

// The parser skips the root element, so the skins are wrapped in one. Skin 0 is then selected, so
// look-ups run in the first skin.
RCPtr<LControlFactory> FactoryWith(const std::string& skins)
{
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"PresetEditor")));
    EXPECT_EQ(ParseSkin(*factory, "<R>" + skins + "</R>"), 0);
    factory->SetCurrentSkinIndex(0);
    return factory;
}

TEST(LControlFactory, RegistryKeepsTheFirstCreatorAndRefusesUnknownClasses)
{
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
    // Registering a name a second time still returns 0, but the first creator stays. A null
    // creator is accepted as well.
    EXPECT_EQ(factory->RegisterControlClass(WString(u"Framework.Button"), FirstCreator), 0);
    EXPECT_EQ(factory->RegisterControlClass(WString(u"Framework.Button"), SecondCreator), 0);
    EXPECT_EQ(factory->RegisterControlClass(WString(u"Framework.Nothing"), nullptr), 0);
    ControlCreateFunction create = nullptr;
    EXPECT_EQ(factory->GetControlCreateFunction(WString(u"Framework.Button"), create), 0);
    EXPECT_EQ(create, &FirstCreator);

    try
    {
        // Class names are case sensitive, so the lower-case name is unknown and the look-up
        // throws. The test checks that the message starts with "Runtime Error : ", names the
        // method and a source path, and carries " : Line ".
        factory->GetControlCreateFunction(WString(u"framework.button"), create);
        FAIL() << "an unregistered class was found";
    }
    catch (const std::runtime_error& error)
    {
        const std::string text = error.what();
        EXPECT_EQ(text.rfind("Runtime Error : ", 0), 0u) << text;
        EXPECT_NE(
            text.find("LControlFactory::GetControlCreateFunction : OrbFramework/ControlBase/ControlFactory/"),
            std::string::npos)
            << text;
        EXPECT_NE(text.find(" : Line "), std::string::npos) << text;
    }
    // The failed look-up does not touch the output argument.
    EXPECT_EQ(create, &FirstCreator);
}

// ResolveCreateFunction writes the function it finds into the descriptor. A class registered with
// null resolves to null, and a class that was never registered throws.
TEST(LControlFactory, CreateFunctionIsLookedUpOnceAndCached)
{
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
    factory->RegisterControlClass(WString(u"Framework.Button"), FirstCreator);
    factory->RegisterControlClass(WString(u"Framework.Nothing"), nullptr);
    RCPtr<LControlDescriptor> button(new LControlDescriptor(u"Framework.Button", u"b", nullptr));
    EXPECT_EQ(factory->ResolveCreateFunction(*button), &FirstCreator);
    EXPECT_EQ(button->GetCreateFunction(), &FirstCreator);
    // A descriptor that has its function does not ask the registry again.
    button->SetCreateFunction(SecondCreator);
    EXPECT_EQ(factory->ResolveCreateFunction(*button), &SecondCreator);

    RCPtr<LControlDescriptor> nothing(new LControlDescriptor(u"Framework.Nothing", u"n", nullptr));
    EXPECT_EQ(factory->ResolveCreateFunction(*nothing), nullptr);
    RCPtr<LControlDescriptor> unknown(new LControlDescriptor(u"Framework.Unknown", u"u", nullptr));
    EXPECT_THROW(factory->ResolveCreateFunction(*unknown), std::runtime_error);
}

TEST(LControlFactory, TopLevelLookUpsUseTheCurrentSkinAndTheLaterOfTwoNames)
{
    // Skin A names "twice" twice, and the later entry wins. "nested" is not a direct child of the
    // skin, so it is not found as a top-level control.
    RCPtr<LControlFactory> factory = FactoryWith(
        "<Skin Name=\"A\"><SubControl Class=\"First\" Name=\"twice\"/><SubControl Class=\"Second\" "
        "Name=\"twice\"/>"
        "<SubControl Class=\"Hidden\" Name=\"toolTip\" IsVisible=\"False\"><SubControl Class=\"N\" "
        "Name=\"nested\"/>"
        "</SubControl></Skin><Skin Name=\"B\"><SubControl Class=\"Other\" Name=\"twice\"/></Skin>");
    factory->RegisterControlClass(WString(u"Hidden"), FirstCreator);
    ASSERT_TRUE(factory->FindSubControlDescriptor(WString(u"twice")));
    EXPECT_EQ(factory->FindSubControlDescriptor(WString(u"twice"))->GetClassName(), u"Second");
    EXPECT_FALSE(factory->FindSubControlDescriptor(WString(u"nested")));
    EXPECT_FALSE(factory->FindSubControlDescriptor(WString(u"Twice")));

    // A top-level control is created visible, whatever its SubControl says.
    const RCPtr<LControlDescriptor> toolTip = factory->PrepareTopLevelControl(WString(u"toolTip"));
    ASSERT_TRUE(toolTip);
    EXPECT_TRUE(toolTip->GetLayout()->IsVisible());
    EXPECT_EQ(toolTip->GetCreateFunction(), &FirstCreator);
    // An unknown name gives null. "twice" resolves to class "Second", which is not registered, so
    // preparing it throws, while the registered "Hidden" class of toolTip succeeds.
    EXPECT_FALSE(factory->PrepareTopLevelControl(WString(u"missing")));
    EXPECT_THROW(factory->PrepareTopLevelControl(WString(u"twice")), std::runtime_error);

    // Skin 1 is B, whose "twice" has class "Other". Indices 2 and -1 are outside the two skins, so
    // they return E_INVALIDARG and the current index stays at 1.
    ASSERT_EQ(factory->SetCurrentSkinIndex(1), 0);
    EXPECT_EQ(factory->FindSubControlDescriptor(WString(u"twice"))->GetClassName(), u"Other");
    EXPECT_EQ(factory->SetCurrentSkinIndex(2), E_INVALIDARG);
    EXPECT_EQ(factory->SetCurrentSkinIndex(-1), E_INVALIDARG);
    EXPECT_EQ(factory->GetCurrentSkinIndex(), 1);
}

TEST(LControlFactory, StoredSkinIndexIsClampedAndNoSkinFailsCleanly)
{
    RCPtr<LControlFactory> factory = FactoryWith("<Skin Name=\"A\"/><Skin Name=\"B\"/><Skin Name=\"C\"/>");
    struct Case
    {
        int32_t stored;
        int32_t selected;
    };
    // With three skins, stored values above 2 clamp to 2 and negative values clamp to 0. For
    // example, 1000 gives 2 and INT32_MIN gives 0.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 2}, {1000, 2}, {-1, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(factory->ClampSkinIndex(c.stored), c.selected) << c.stored;

    RCPtr<LControlFactory> empty(new LControlFactory(WString(u"App")));
    // With no skins at all, there is no index to clamp to, so the result is E_FAIL.
    EXPECT_EQ(empty->ClampSkinIndex(0), E_FAIL);
    // With no skin nothing is found and the default font stays, instead of reading past the list.
    EXPECT_FALSE(empty->FindSubControlDescriptor(WString(u"mainControl")));
    EXPECT_FALSE(empty->PrepareTopLevelControl(WString(u"mainControl")));
    WString face(u"Sans");
    float size = 9.0f;
    int32_t style = 0;
    // A result of 1 means nothing was replaced, as in the case where the skin has no font
    // attributes.
    EXPECT_EQ(empty->GetSkinFont(face, size, style), 1);
    EXPECT_EQ(face, u"Sans");
}

TEST(LControlFactory, SkinFontReplacesOnlyWhatTheSkinGives)
{
    struct Case
    {
        const char* skin;
        int32_t result;
        const char16_t* face;
        float size;
        int32_t style;
    };
    // Arial with FontSize 0 replaces only the face and keeps size 9. A bare skin returns 1 and
    // changes nothing. 12.5 replaces the size. A size of 0.5 is ignored while style 0x2 still
    // replaces 4.
    const Case cases[] = {
        {"<Skin Name=\"S\" FontName=\"Arial\" FontSize=\"0\"/>", 0, u"Arial", 9.0f, 4},
        {"<Skin Name=\"S\"/>", 1, u"Sans", 9.0f, 4},
        {"<Skin Name=\"S\" FontSize=\"12.5\"/>", 0, u"Sans", 12.5f, 4},
        {"<Skin Name=\"S\" FontSize=\"0.5\" FontStyle=\"0x2\"/>", 0, u"Sans", 9.0f, 2},
    };
    for (const Case& c : cases)
    {
        RCPtr<LControlFactory> factory = FactoryWith(c.skin);
        WString face(u"Sans");
        float size = 9.0f;
        int32_t style = 4;
        EXPECT_EQ(factory->GetSkinFont(face, size, style), c.result) << c.skin;
        EXPECT_EQ(face, c.face) << c.skin;
        EXPECT_EQ(size, c.size) << c.skin;
        EXPECT_EQ(style, c.style) << c.skin;
    }
}

TEST(LControlFactory, CloneKeepsTheSourceButNameAndLayout)
{
    RCPtr<LControlFactory> factory = FactoryWith(
        "<Skin Name=\"S\"><SubControl Class=\"Framework.Slider\" Name=\"slider\"><Skin Name=\"k\"/>"
        "<CreateParamList><CreateParam ID=\"A\">1</CreateParam></CreateParamList>"
        "<SubControl Class=\"C\" Name=\"child\"/></SubControl></Skin>");
    const RCPtr<LControlDescriptor>& source = factory->FindSubControlDescriptor(WString(u"slider"));
    source->SetCreateFunction(FirstCreator);
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor);
    RCPtr<LControlDescriptor> thumb;
    // The clone gets the given name and layout and shares everything else with the source: class,
    // parent, skin, create parameters, create function and the child descriptors themselves.
    factory->CloneControlDescriptor(thumb, source, layout, WString(u"thumb"));
    ASSERT_TRUE(thumb);
    ASSERT_NE(thumb, source);
    EXPECT_EQ(thumb->GetName(), u"thumb");
    EXPECT_EQ(thumb->GetLayout(), layout);
    EXPECT_EQ(thumb->GetClassName(), u"Framework.Slider");
    EXPECT_EQ(thumb->GetParent(), source->GetParent());
    EXPECT_EQ(thumb->GetSkin(), source->GetSkin());
    EXPECT_EQ(thumb->GetCreateParams(), source->GetCreateParams());
    EXPECT_EQ(thumb->GetCreateFunction(), &FirstCreator);
    ASSERT_EQ(thumb->GetChildCount(), 1u);
    EXPECT_EQ(thumb->GetChild(0), source->GetChild(0));
    EXPECT_EQ(source->GetName(), u"slider");
    EXPECT_NE(source->GetLayout(), layout);

    // A null source leaves the output null, which drops the clone made above.
    factory->CloneControlDescriptor(thumb, nullptr, layout, WString(u"x"));
    EXPECT_FALSE(thumb);
}

TEST(LControlFactory, StringTablesAreSnapshotsByTableId)
{
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"PresetEditor")));
    // The table IDs pick the tables. "|PresetEditor" is the application table for this factory's
    // name and "Framework" is the framework table. "PresetEditor|mainControl" serves a control
    // looked up with no descriptor. "PresetEditor.Pad|ccLabel" pairs a descriptor's class with a
    // control name.
    const WString path = Testing::WriteTemporaryDocument(
        "<R><StringTable ID=\"|PresetEditor\"><String ID=\"A\"><Locale LCID=\"9\">app</Locale></String>"
        "</StringTable><StringTable ID=\"Framework\"><String ID=\"A\"><Locale LCID=\"9\">fw</Locale></String>"
        "</StringTable><StringTable ID=\"PresetEditor|mainControl\"><String ID=\"A\"><Locale LCID=\"9\">main"
        "</Locale></String></StringTable><StringTable ID=\"PresetEditor.Pad|ccLabel\"><String ID=\"A\">"
        "<Locale LCID=\"9\">cc</Locale></String></StringTable></R>");
    // The one file serves for both paths. Locale 9 selects the Locale entries whose LCID is 9.
    ASSERT_EQ(factory->LoadStringTables(path, path, 9), 0);
    WString text;
    ASSERT_TRUE(factory->GetApplicationStringTable());
    EXPECT_TRUE(factory->GetApplicationStringTable()->GetString(u"A", text));
    EXPECT_EQ(text, u"app");
    EXPECT_TRUE(factory->GetFrameworkStringTable()->GetString(u"A", text));
    EXPECT_EQ(text, u"fw");
    EXPECT_TRUE(factory->GetControlStringTable(nullptr, WString(u"mainControl"))->GetString(u"A", text));
    EXPECT_EQ(text, u"main");
    RCPtr<LControlDescriptor> pad(new LControlDescriptor(u"PresetEditor.Pad", u"pad1", nullptr));
    EXPECT_TRUE(factory->GetControlStringTable(pad.Get(), WString(u"ccLabel"))->GetString(u"A", text));
    EXPECT_EQ(text, u"cc");
    // The Pad class has no table for mainControl, so the result is null.
    EXPECT_FALSE(factory->GetControlStringTable(pad.Get(), WString(u"mainControl")));

    // Two requests give two tables; changing one is not seen through the other.
    RCPtr<LStringTable> first = factory->GetFrameworkStringTable();
    RCPtr<LStringTable> second = factory->GetFrameworkStringTable();
    EXPECT_NE(first, second);
    first->SetString(u"A", WString(u"changed"));
    EXPECT_TRUE(second->GetString(u"A", text));
    EXPECT_EQ(text, u"fw");
    EXPECT_TRUE(factory->GetFrameworkStringTable()->GetString(u"A", text));
    EXPECT_EQ(text, u"fw");
}

} // namespace
} // namespace Orb

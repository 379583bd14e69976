// The skin document's control tree: top-level skins, SubControls with their layouts, fonts and create
// parameters.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/Support/FactoryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orb
{
namespace
{

using Testing::ParseSkin;

// Each test gets a new factory named PresetEditor.
RCPtr<LControlFactory> NewFactory()
{
    return RCPtr<LControlFactory>(new LControlFactory(WString(u"PresetEditor")));
}

std::string Utf8(const WString& text)
{
    return text.ToUTF8().GetData();
}

// Returns the names of the direct children in the order they are stored.
std::vector<std::string> ChildNames(const LControlDescriptor& descriptor)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < descriptor.GetChildCount(); ++i)
        names.push_back(Utf8(descriptor.GetChild(i)->GetName()));
    return names;
}

// The layout of the one SubControl that the attributes describe, inside a top-level skin.
RCPtr<LLayoutDescriptor> LayoutOf(const std::string& attributes)
{
    // The attributes go on a child of the top-level "top", because IsVisible and TabStop are not
    // read on a top-level SubControl. The helper returns null when the parsed tree does not have
    // that shape.
    RCPtr<LControlFactory> factory = NewFactory();
    const std::string document =
        "<R><Skin Name=\"S\"><SubControl Class=\"C\" Name=\"top\"><SubControl Class=\"C\" "
        "Name=\"n\" " +
        attributes + "/></SubControl></Skin></R>";
    EXPECT_EQ(ParseSkin(*factory, document), 0);
    const RCPtr<LControlDescriptor>& top = factory->FindSubControlDescriptor(WString(u"top"));
    if (!top || top->GetChildCount() != 1)
        return nullptr;
    return top->GetChild(0)->GetLayout();
}

TEST(SkinReading, FixtureTreeHasTopLevelSkinsSubControlsAndCreateParameters)
{
    // The factory starts with the name "Other"; loading the fixture sets the name to PresetEditor.
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"Other")));
    ASSERT_EQ(factory->LoadSkins(Testing::FactoryFixture("skin.xml")), 0);
    EXPECT_EQ(factory->GetName(), u"PresetEditor");
    ASSERT_EQ(factory->GetSkinCount(), 1u);
    EXPECT_EQ(factory->GetCurrentSkinIndex(), 0);
    // Skin 0 is a descriptor of class Application with no parent and no layout. Its children are
    // the top-level SubControls.
    const LControlDescriptor& top = *factory->GetSkins().GetAt(0);
    EXPECT_EQ(top.GetClassName(), u"Application");
    EXPECT_EQ(top.GetName(), u"PresetEditor");
    EXPECT_EQ(top.GetParent(), nullptr);
    EXPECT_FALSE(top.GetLayout());
    EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"mainControl", "toolTip"}));

    const RCPtr<LControlDescriptor>& main = factory->FindSubControlDescriptor(WString(u"mainControl"));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->GetClassName(), u"PresetEditor.MainControl");
    EXPECT_EQ(main->GetParent(), &top);
    EXPECT_EQ(main->GetLayout()->Size(0).abs, 1200.0);
    const RCPtr<LControlDescriptor>& bank = main->GetChild(0);
    EXPECT_EQ(bank->GetParent(), main.Get());
    // Sorted by LayoutOrder when the SubControl ends.
    EXPECT_EQ(ChildNames(*bank), (std::vector<std::string>{"pad1", "pad2"}));
    const RCPtr<LControlDescriptor>& pad2 = bank->GetChild(1);
    ASSERT_TRUE(pad2->GetCreateParams());
    WString value;
    EXPECT_TRUE(pad2->GetCreateParams()->GetString(u"NOT_FOCUSABLE", value));
    EXPECT_EQ(value, u"True");
    EXPECT_FALSE(bank->GetChild(0)->GetCreateParams());
    EXPECT_EQ(pad2->GetLayout()->GetTabStop(), 2);
    // pad2's X position refers to its sibling pad1 by name.
    EXPECT_EQ(pad2->GetLayout()->Position(0).referenceKind, PositionToSibling);
    EXPECT_EQ(pad2->GetLayout()->Position(0).referenceName, u"pad1");

    // A top-level SubControl's IsVisible and TabStop are not read.
    const RCPtr<LControlDescriptor>& toolTip = factory->FindSubControlDescriptor(WString(u"toolTip"));
    ASSERT_TRUE(toolTip);
    EXPECT_TRUE(toolTip->GetLayout()->IsVisible());
    EXPECT_EQ(toolTip->GetLayout()->GetTabStop(), 0);
}

TEST(SkinReading, LayoutAttributes)
{
    const RCPtr<LLayoutDescriptor> defaults = LayoutOf("");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->Size(0).abs, 16.0);
    EXPECT_EQ(defaults->Size(1).abs, 40.0);
    EXPECT_EQ(defaults->Size(0).referenceKind, SizeToSelf);
    EXPECT_EQ(defaults->Position(1).referenceKind, PositionToClient);
    EXPECT_TRUE(defaults->GetClipToParent());
    EXPECT_FALSE(defaults->IsDocked(0));

    // Z_Order "3.9" reads 3 and XPositionAbs "16.9" reads 16; both stop at the dot. "Parent" maps
    // to PositionToParent, "Active Window" to PositionToClient and "Screen" to SizeToParent. Any
    // other name, such as "knob", is taken as a sibling. With "Self", the size limit has no
    // reference. TextOverflowYType "Wrap" still gives Clip.
    const RCPtr<LLayoutDescriptor> layout = LayoutOf(
        "ClipToParent=\"true\" Z_Order=\"3.9\" TabStop=\"0x4\" LayoutOrder=\"0x4\" IsVisible=\"False\" "
        "XPlacementAnchor=\"0.5\" XIsDocked=\"True\" XPositionToControl=\"Parent\" XPositionRel=\"0.25\" "
        "XPositionAbs=\"16.9\" YPositionToControl=\"Active Window\" YPositionAbs=\"-7\" "
        "XSizeToControl=\"Screen\" XSizeRel=\"1\" XSizeAbs=\"-20\" YSizeToControl=\"knob\" YSizeAbs=\"33\" "
        "XMinSizeToControl=\"Parent\" XMinSizeRel=\"0.5\" XMinSizeAbs=\"8\" YMaxSizeToControl=\"Self\" "
        "YMaxSizeAbs=\"300\" TextDecoration=\"Underline\" TextOverflowXType=\"Wrap\" "
        "TextOverflowYType=\"Wrap\"");
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->GetClipToParent()); // only "True" is true
    EXPECT_EQ(layout->GetZOrder(), 3);
    EXPECT_EQ(layout->GetTabStop(), 0);     // a decimal: "0x4" reads 0
    EXPECT_EQ(layout->GetLayoutOrder(), 4); // a code
    EXPECT_FALSE(layout->IsVisible());
    EXPECT_EQ(layout->Position(0).anchor, 0.5f);
    EXPECT_TRUE(layout->IsDocked(0));
    EXPECT_EQ(layout->Position(0).referenceKind, PositionToParent);
    EXPECT_EQ(layout->Position(0).rel, 0.25f);
    EXPECT_EQ(layout->Position(0).abs, 16.0);
    EXPECT_EQ(layout->Position(1).referenceKind, PositionToClient);
    EXPECT_EQ(layout->Position(1).abs, -7.0);
    EXPECT_EQ(layout->Size(0).referenceKind, SizeToParent);
    EXPECT_EQ(layout->Size(0).abs, -20.0);
    EXPECT_EQ(layout->Size(1).referenceKind, SizeToSibling);
    EXPECT_EQ(layout->Size(1).referenceName, u"knob");
    EXPECT_TRUE(layout->MinSize(0).hasReference);
    EXPECT_EQ(layout->MinSize(0).referenceName, u"Parent");
    EXPECT_EQ(layout->MinSize(0).rel, 0.5f);
    EXPECT_EQ(layout->MinSize(0).abs, 8.0);
    EXPECT_FALSE(layout->MaxSize(1).hasReference);
    EXPECT_EQ(layout->MaxSize(1).abs, 300.0);
    EXPECT_EQ(layout->GetTextDecoration(), u"Underline");
    EXPECT_EQ(layout->GetTextOverflowX(), TextOverflowWrap);
    EXPECT_EQ(layout->GetTextOverflowY(), TextOverflowClip);
}

TEST(SkinReading, CreateParameterTextsAreWholeWhateverPiecesTheParserDelivers)
{
    RCPtr<LControlFactory> factory = NewFactory();
    ASSERT_EQ(ParseSkin(*factory, "<R><Skin Name=\"S\"><SubControl Class=\"C\" Name=\"n\"><CreateParamList>"
                                  "<CreateParam ID=\"A\" Type=\"String\">a, &amp;, b</CreateParam>"
                                  "<CreateParam ID=\"B\">line one\nline two</CreateParam>"
                                  "<CreateParam ID=\"A\">again</CreateParam>"
                                  "<CreateParam>no id</CreateParam>"
                                  "<CreateParam ID=\"E\"></CreateParam>"
                                  "</CreateParamList></SubControl></Skin></R>"),
              0);
    // A repeated ID keeps the later text. A CreateParam without an ID and one with empty text are
    // not stored, which leaves two entries. The newline inside the text is kept.
    const RCPtr<LStringTable> parameters =
        factory->FindSubControlDescriptor(WString(u"n"))->GetCreateParams();
    ASSERT_TRUE(parameters);
    WString text;
    ASSERT_TRUE(parameters->GetString(u"A", text));
    EXPECT_EQ(text, u"again");
    ASSERT_TRUE(parameters->GetString(u"B", text));
    EXPECT_EQ(text, u"line one\nline two");
    EXPECT_FALSE(parameters->GetString(u"E", text));
    EXPECT_EQ(parameters->GetCount(), 2u);

    RCPtr<LControlFactory> split = NewFactory();
    // The text holds an entity, so the parser may deliver it in several pieces; the stored value
    // must still be the whole decoded text.
    ASSERT_EQ(ParseSkin(*split, "<R><Skin Name=\"S\"><SubControl Class=\"C\" Name=\"n\"><CreateParamList>"
                                "<CreateParam ID=\"A\">a, &amp;, b</CreateParam></CreateParamList>"
                                "</SubControl></Skin></R>"),
              0);
    ASSERT_TRUE(split->FindSubControlDescriptor(WString(u"n"))->GetCreateParams()->GetString(u"A", text));
    EXPECT_EQ(text, u"a, &, b");
}

TEST(SkinReading, SkinFontsAndTranslations)
{
    RCPtr<LControlFactory> factory = NewFactory();
    // Each FontLocale sets the LCID of the FontXLat entries that follow it. Arial's translation
    // belongs to locale 0x0011, and Tahoma's belongs to locale 0.
    ASSERT_EQ(ParseSkin(*factory, R"(<R>
  <Skin Name="Top" FontName="Arial" FontSize="9.5" FontStyle="0x1">
    <FontLocale LCID="0x0011"/>
    <FontXLat Name="Arial" XLat="Japanese Sans"/>
    <FontLocale LCID="0"/>
    <FontXLat Name="Tahoma" XLat="Other Sans"/>
    <SubControl Class="C" Name="a" FontName="Arial" FontSize="8" FontSizeIsRelative="True" FontStyle="2"
                FontInheritsFromParent="True"><Skin Name="aSkin"/></SubControl>
    <SubControl Class="C" Name="b" FontName="Tahoma" FontSizeIsRelative="True"><Skin Name="bSkin"/></SubControl>
    <SubControl Class="C" Name="c"><Skin Name="cSkin"/></SubControl>
  </Skin>
</R>)"),
              0);
    const RCPtr<LSkinDescriptor>& top = factory->GetSkins().GetAt(0)->GetSkin();
    EXPECT_EQ(top->GetName(), u"Top");
    EXPECT_EQ(top->GetFontName(), u"Arial");
    EXPECT_EQ(top->GetFontSize(), 9.5f);
    EXPECT_EQ(top->GetFontStyle(), 1);

    // No string-table pass ran, so the wanted locale is 0 and only the translations of locale 0 count.
    const RCPtr<LSkinDescriptor>& a = factory->FindSubControlDescriptor(WString(u"a"))->GetSkin();
    EXPECT_EQ(a->GetFontName(), u"Arial");
    EXPECT_EQ(a->GetFontSize(), 8.0f);
    EXPECT_EQ(a->GetFontStyle(), 2);
    EXPECT_TRUE(a->GetFontSizeIsRelative());
    EXPECT_TRUE(a->GetFontInheritsFromParent());
    const RCPtr<LSkinDescriptor>& b = factory->FindSubControlDescriptor(WString(u"b"))->GetSkin();
    EXPECT_EQ(b->GetFontName(), u"Other Sans");
    EXPECT_FALSE(b->GetFontSizeIsRelative()); // no FontSize: not relative either
    const RCPtr<LSkinDescriptor>& c = factory->FindSubControlDescriptor(WString(u"c"))->GetSkin();
    EXPECT_TRUE(c->GetFontName().IsEmpty());
    // With no FontStyle attribute the style is -1, and with no FontName the name is empty.
    EXPECT_EQ(c->GetFontStyle(), -1);
    EXPECT_FALSE(c->GetFontInheritsFromParent());
}

TEST(SkinReading, SeveralTopLevelSkinsAndLoadsAddUp)
{
    RCPtr<LControlFactory> factory = NewFactory();
    // The Skins wrapper holds two top-level skins. Loading the file twice appends all four, and
    // the current index stays 0.
    const WString path = Testing::WriteTemporaryDocument(
        "<R><Skins><Skin Name=\"One\"><SubControl Class=\"C\" Name=\"x\"/></Skin>"
        "<Skin Name=\"Two\"><SubControl Class=\"D\" Name=\"x\"/></Skin></Skins></R>");
    ASSERT_EQ(factory->LoadSkins(path), 0);
    ASSERT_EQ(factory->LoadSkins(path), 0);
    EXPECT_EQ(factory->GetSkinCount(), 4u);
    EXPECT_EQ(factory->GetCurrentSkinIndex(), 0);
    EXPECT_EQ(factory->FindSubControlDescriptor(WString(u"x"))->GetClassName(), u"C");
    // Index 3 is the second skin of the second load, so "x" has class D there.
    ASSERT_EQ(factory->SetCurrentSkinIndex(3), 0);
    EXPECT_EQ(factory->FindSubControlDescriptor(WString(u"x"))->GetClassName(), u"D");

    // A count of 0 reads a zero-terminated text.
    EXPECT_EQ(factory->ParseXml("<R><Skin Name=\"Five\"/></R>", 0), 0);
    EXPECT_EQ(factory->GetSkinCount(), 5u);
}

TEST(SkinReading, RootApplicationAndUnknownElements)
{
    RCPtr<LControlFactory> factory = NewFactory();
    // The root element is skipped whatever it is; unknown elements are transparent.
    ASSERT_EQ(ParseSkin(*factory, "<Application Name=\"Root\"><Application/><Wrapper Name=\"w\">"
                                  "<Skin Name=\"S\"><Group><SubControl Class=\"C\" Name=\"inner\"/></Group>"
                                  "</Skin></Wrapper></Application>"),
              0);
    EXPECT_TRUE(factory->GetName().IsEmpty()); // an Application without Name empties the name
    EXPECT_TRUE(factory->FindSubControlDescriptor(WString(u"inner")));
    EXPECT_TRUE(factory->GetSkins().GetAt(0)->GetName().IsEmpty());
}

TEST(SkinReading, BadDocumentsFailWithoutCrashing)
{
    struct Case
    {
        const char* document;
        int32_t result;
        int32_t errorLine; // 0: the parser's message is left alone
    };
    const Case cases[] = {
        {"<R><Skin Name=\"S\"><SubControl Name=\"n\"/></Skin></R>", E_FAIL, 0},
        {"<R><Skin Name=\"S\"><SubControl Class=\"C\"/></Skin></R>", E_FAIL, 0},
        {"<R>\n<Skin Name=\"S\">\n<SubControl Class=\"C\" Name=\"n\">\n</Skin></R>", E_FAIL, 4},
        {"", E_FAIL, 1},
        {"<R><Skin Name=\"S\"><SubControl Class=\"C\" Name=\"n\"/></Skin>", E_FAIL, 1},
        // Objects an element belongs to are missing: the element is left out.
        {"<R><SubControl Class=\"C\" Name=\"orphan\"><Skin Name=\"S\"/></SubControl><Skin/>"
         "<CreateParamList><CreateParam ID=\"X\">1</CreateParam></CreateParamList>"
         "<FontXLat Name=\"A\" XLat=\"B\"/></R>",
         0, 0},
    };
    for (const Case& c : cases)
    {
        RCPtr<LControlFactory> factory = NewFactory();
        const int32_t result = ParseSkin(*factory, c.document);
        EXPECT_EQ(result, c.result) << c.document;
        if (c.errorLine != 0)
        {
            EXPECT_EQ(factory->GetLastParseErrorLine(), c.errorLine) << c.document;
            EXPECT_FALSE(factory->GetLastParseError().IsEmpty()) << c.document;
        }
        else
        {
            EXPECT_TRUE(factory->GetLastParseError().IsEmpty()) << c.document;
        }
    }
    RCPtr<LControlFactory> factory = NewFactory();
    // A missing resource, a missing file and an empty file each give E_FAIL. A null buffer gives
    // E_INVALIDARG even with a nonzero count.
    EXPECT_EQ(factory->LoadSkins(WString(u"::NO_SUCH_SKIN")), E_FAIL);
    EXPECT_EQ(factory->LoadSkins(WString((testing::TempDir() + "no-such-skin.xml").c_str())), E_FAIL);
    EXPECT_EQ(factory->LoadSkins(Testing::WriteTemporaryDocument("")), E_FAIL);
    EXPECT_EQ(factory->ParseXml(nullptr, 4), E_INVALIDARG);
}

TEST(SkinReading, NestingDeeperThanAnyInterfaceIsRefused)
{
    // Builds one skin holding `depth` nested SubControls.
    const auto nested = [](int depth)
    {
        std::string document = "<R><Skin Name=\"S\">";
        for (int i = 0; i < depth; ++i)
            document += "<SubControl Class=\"C\" Name=\"n\">";
        for (int i = 0; i < depth; ++i)
            document += "</SubControl>";
        return document + "</Skin></R>";
    };
    RCPtr<LControlFactory> factory = NewFactory();
    // 200 levels are accepted, and a million levels are refused.
    EXPECT_EQ(ParseSkin(*factory, nested(200)), 0);
    EXPECT_EQ(ParseSkin(*factory, nested(1000000)), E_FAIL);
    // The stopped parse leaves nothing open for the next document.
    EXPECT_EQ(factory->LoadSkins(Testing::WriteTemporaryDocument(nested(256))), 0);
    // The count of 3 means the refused document still added one skin, alongside the skins from the
    // 200-level and 256-level documents.
    EXPECT_EQ(factory->GetSkinCount(), 3u);
}

} // namespace
} // namespace Orb

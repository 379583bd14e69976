// Reading a skin document of the editor's size (about 300 controls with their skins, looks and
// layouts) into a new factory, beside a bare Expat parse of the same bytes whose callbacks do nothing:
// the difference is the price of the reader's descriptors and attribute maps.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>

namespace
{

// A skin like the editor's: colorizers, parts and looks first, then one top-level skin whose main
// control holds panels of buttons, labels and knobs.
const std::string& EditorSizedSkin()
{
    // Built once on first call by the lambda and kept in a function-local static, so the XML
    // building happens before any timing loop starts and both benchmarks parse the very same
    // bytes.
    static const std::string document = []
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Orb_Skin_Definitions>\n"
                          "  <Application Name=\"PresetEditor\"/>\n  <Colorizers>\n";
        // Twelve colorizers, fill0 to fill11; each part below names one of them by i % 12, so
        // every reference resolves.
        for (int i = 0; i < 12; ++i)
            xml += "    <Colorizer Name=\"fill" + std::to_string(i) +
                   "\" ColorType=\"LinearGradient\" Color=\"0xFF202020\" GradientEndColor=\"0xFF404040\" "
                   "GradientStartX=\"0\" GradientStartY=\"0\" GradientEndX=\"0\" GradientEndY=\"1\"/>\n";
        xml += "  </Colorizers>\n  <Parts>\n";
        // Forty parts side by side on one sheet, 32 pixels apart: part3 starts at ImageLocX 96.
        for (int i = 0; i < 40; ++i)
            xml +=
                "    <Part Name=\"part" + std::to_string(i) +
                "\" Width=\"32\" Height=\"24\" ResizeType=\"Stretch\" ImageFile=\"Sheet.png\" ImageLocX=\"" +
                std::to_string(i * 32) + "\" ImageLocY=\"0\" ColorizerName=\"fill" + std::to_string(i % 12) +
                "\"/>\n";
        xml += "  </Parts>\n  <Looks>\n";
        // Look i uses part i as its client part and part i + 1 as its non-client part, so look29
        // reaches part30, which still exists among the forty; every look takes its text foreground
        // from part39, the last part.
        for (int i = 0; i < 30; ++i)
        {
            const std::string part = "part" + std::to_string(i);
            xml += "    <Look Name=\"look" + std::to_string(i) + "\">\n      <ClientPart Name=\"" + part +
                   "\" OffsetLeft=\"2\" OffsetTop=\"2\" OffsetRight=\"-2\" OffsetBottom=\"-2\"/>\n"
                   "      <NonClientParts><NonClientPart Name=\"part" +
                   std::to_string(i + 1) +
                   "\" OffsetLeft=\"0\" OffsetTop=\"0\" Width=\"4\"/></NonClientParts>\n"
                   "      <TextProperties TextLeftRel=\"0\" TextRightRel=\"1\" TextTopRel=\"0\" "
                   "TextBottomRel=\"1\" "
                   "TextLeftAbs=\"4\" TextRightAbs=\"-4\" TextTopAbs=\"0\" TextBottomAbs=\"0\" "
                   "TextHAlign=\"0.5\" "
                   "TextVAlign=\"0.5\" TextForegroundPart=\"part39\"/>\n    </Look>\n";
        }
        xml += "  </Looks>\n  <LookLists>\n";
        // List i holds looks 3i to 3i + 2, so list9 ends at look29, the last look defined above.
        for (int i = 0; i < 10; ++i)
        {
            xml += "    <LookList Name=\"list" + std::to_string(i) + "\" NumLooks=\"3\">";
            for (int j = 0; j < 3; ++j)
                xml += "<Look Name=\"look" + std::to_string(i * 3 + j) + "\" Index=\"" + std::to_string(j) +
                       "\"/>";
            xml += "</LookList>\n";
        }
        xml += "  </LookLists>\n  <Skins>\n    <Skin Name=\"Default\" FontName=\"Arial\" FontSize=\"9\">\n"
               "      <SubControl Class=\"PresetEditor.MainControl\" Name=\"mainControl\" XSizeAbs=\"1200\" "
               "YSizeAbs=\"750\">\n        <Skin Name=\"main\" LookList=\"list0\"/>\n";
        // Fourteen panels at x = 0, 80, ..., 1040, each sized as a tenth of the main control's
        // client width.
        for (int panel = 0; panel < 14; ++panel)
        {
            xml += "        <SubControl Class=\"Framework.Panel\" Name=\"panel" + std::to_string(panel) +
                   "\" XPositionAbs=\"" + std::to_string(panel * 80) +
                   "\" XSizeToControl=\"Client\" XSizeRel=\"0.1\" YSizeAbs=\"200\" FontName=\"Arial\" "
                   "FontSize=\"8\">\n          <Skin Name=\"panelSkin\" LookList=\"list1\"/>\n";
            // Each button after the first is positioned against the button before it, and control0
            // against the client area, so layout follows a chain twenty long; LayoutOrder runs
            // from 20 down to 1. The look list is list2 to list9 by 2 + control % 8: control7 gets
            // list9 and control8 wraps to list2.
            for (int control = 0; control < 20; ++control)
            {
                const std::string name = "control" + std::to_string(control);
                xml += "          <SubControl Class=\"Framework.Button\" Name=\"" + name +
                       "\" LayoutOrder=\"" + std::to_string(20 - control) + "\" TabStop=\"" +
                       std::to_string(control) + "\" XPositionToControl=\"" +
                       (control == 0 ? "Client" : "control" + std::to_string(control - 1)) +
                       "\" XPositionRel=\"1\" XPositionAbs=\"4\" XSizeAbs=\"60\" YSizeAbs=\"24\" "
                       "TextOverflowXType=\"Clip\">\n            <Skin Name=\"buttonSkin\" LookList=\"list" +
                       std::to_string(2 + control % 8) + "\"/>\n";
                // Controls 0, 4, 8, 12 and 16 of each panel, five in all, carry a create
                // parameter.
                if (control % 4 == 0)
                    xml +=
                        "            <CreateParamList><CreateParam ID=\"NOT_FOCUSABLE\" Type=\"Boolean\">True"
                        "</CreateParam></CreateParamList>\n";
                xml += "          </SubControl>\n";
            }
            xml += "        </SubControl>\n";
        }
        xml += "      </SubControl>\n    </Skin>\n  </Skins>\n</Orb_Skin_Definitions>\n";
        return xml;
    }();
    return document;
}

void BM_ReadSkinDocument(benchmark::State& state)
{
    const std::string& document = EditorSizedSkin();
    for (auto _ : state)
    {
        // A fresh factory on each iteration, so nothing read on an earlier pass is reused, and the
        // factory's construction is part of the time.
        Orb::RCPtr<Orb::LControlFactory> factory(new Orb::LControlFactory(Orb::WString(u"PresetEditor")));
        factory->SetResourceFolderPrefix(Orb::WString(u"::"));
        const int32_t result = factory->ParseXml(document.data(), uint32_t(document.size()));
        // A nonzero result or any recorded read problem marks the run as failed, so the timing
        // only counts for a document that reads fully.
        if (result != 0 || !factory->GetReadProblems().empty())
            state.SkipWithError("the generated skin does not read cleanly");
        benchmark::DoNotOptimize(factory.Get());
    }
    // Bytes per iteration are reported, so the throughput compares directly with
    // BM_BareExpatParse, which reports the same.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
    // The main control plus 14 panels of one panel and 20 buttons each: 1 + 14 * 21 = 295.
    state.counters["controls"] = 1 + 14 * 21;
}
BENCHMARK(BM_ReadSkinDocument)->Unit(benchmark::kMicrosecond);

void XMLCALL CountStart(void* user, const XML_Char*, const XML_Char**)
{
    // The user data is the caller's element counter.
    ++*static_cast<int*>(user);
}
void XMLCALL IgnoreEnd(void*, const XML_Char*) {}
// A character-data handler that does nothing, so text is handed over to a callback as the reader's
// would be, at no cost of its own.
void XMLCALL IgnoreText(void*, const XML_Char*, int) {}

void BM_BareExpatParse(benchmark::State& state)
{
    const std::string& document = EditorSizedSkin();
    for (auto _ : state)
    {
        int elements = 0;
        // With a null encoding, Expat uses the one the document declares.
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &elements);
        XML_SetElementHandler(parser, CountStart, IgnoreEnd);
        XML_SetCharacterDataHandler(parser, IgnoreText);
        // XML_TRUE makes this the final buffer, so the whole document is parsed in one call.
        if (XML_Parse(parser, document.data(), int(document.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("the generated skin is not well-formed");
        // Freed on each iteration, including after an error, because a new parser is created on
        // the next one.
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(elements);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
}
BENCHMARK(BM_BareExpatParse)->Unit(benchmark::kMicrosecond);

} // namespace

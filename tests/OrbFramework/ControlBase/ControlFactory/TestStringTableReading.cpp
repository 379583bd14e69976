/*
 * Checks how LoadStringTables reads an application document and a framework document into named
 * string tables. The cases cover locale fallback, how entry text is assembled, UTF-16 fixtures,
 * failure reporting and elements that are ignored. Each case builds a new factory, writes its
 * documents with the temporary-document helpers, and reads entries back through TableText.
 * TableText yields "<absent>" for an entry that was not stored.
 */
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include "OrbFramework/ControlBase/ControlFactory/Support/FactoryTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Orb
{
namespace
{

using Testing::TableText;
using Testing::ToUtf16WithBom;
using Testing::WriteTemporaryDocument;

// An application document with texts in several locales, and a framework document in German and English.
const char* kApplication = R"(<?xml version="1.0" encoding="UTF-16"?>
<Root>
  <StringTable ID="|App">
    <String ID="GREETING">
      <Locale LCID="0x0407">Hallo</Locale>
      <Locale LCID="0x0004">Ni hao</Locale>
      <Locale LCID="0x7c04">Nei hou</Locale>
      <Locale LCID="0x0009">Hello</Locale>
    </String>
  </StringTable>
</Root>)";

// The German and English LCIDs are written in decimal, 7 and 9, and there is no 0x0407 entry.
const char* kFramework = R"(<?xml version="1.0" encoding="UTF-16"?>
<Root>
  <StringTable ID="Framework">
    <String ID="EDIT_CUT"><Locale LCID="7">Ausschneiden</Locale><Locale LCID="9">Cut</Locale>
      <Locale LCID="0x0004">Jian qie</Locale></String>
  </StringTable>
</Root>)";

TEST(StringTableReading, LocalePassesFallBackToThePrimaryLanguageThenEnglish)
{
    // Written as UTF-16 with a BOM to match the encoding the declaration names.
    const WString application = WriteTemporaryDocument(ToUtf16WithBom(kApplication));
    const WString englishOnly = WriteTemporaryDocument(ToUtf16WithBom(
        "<Root><StringTable ID=\"|App\"><String ID=\"GREETING\"><Locale LCID=\"0x0009\">Hello</Locale>"
        "</String></StringTable></Root>"));
    const WString framework = WriteTemporaryDocument(ToUtf16WithBom(kFramework));
    // `wanted` is the value GetWantedLCID must report after loading.
    struct Case
    {
        const WString& application;
        int32_t lcid;
        const char* greeting;
        const char* cut;
        int32_t wanted;
    };
    // Worked example: 0x0807 has no exact text in the application document, and its primary
    // language 0x07 has none either, so the greeting falls to English 0x0009. With 0x0804, primary
    // language 0x0004 matches in both documents, so the wanted LCID is 4. In every case `wanted`
    // equals the LCID the framework text came from.
    const Case cases[] = {
        // The framework has no 0x0407 text: English, although it has German ones.
        {application, 0x0407, "Hallo", "Cut", 9},
        {englishOnly, 0x0407, "Hello", "Cut", 9},
        {application, 0x0807, "Hello", "Cut", 9},
        // Traditional Chinese variants fall back to 0x7C04, others to their primary language.
        {application, 0x0C04, "Nei hou", "Cut", 9},
        {application, 0x1404, "Nei hou", "Cut", 9},
        {application, 0x0804, "Ni hao", "Jian qie", 4},
        {application, 0x0009, "Hello", "Cut", 9},
    };
    // A new factory per case keeps tables from one case out of the next.
    for (const Case& c : cases)
    {
        RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
        // LCIDs are printed in hex on failure so they read like the table above.
        EXPECT_EQ(factory->LoadStringTables(c.application, framework, c.lcid), 0) << std::hex << c.lcid;
        EXPECT_EQ(TableText(*factory, u"|App", u"GREETING"), c.greeting) << std::hex << c.lcid;
        EXPECT_EQ(TableText(*factory, u"Framework", u"EDIT_CUT"), c.cut) << std::hex << c.lcid;
        EXPECT_EQ(factory->GetWantedLCID(), c.wanted) << std::hex << c.lcid;
    }
}

TEST(StringTableReading, EntryTextsAreWholeAndTheFirstMatchingLocaleWins)
{
    const std::string document = R"(<R>
  <StringTable ID="T">
    <String ID="AMP"><Locale LCID="9">a, &amp;, b</Locale></String>
    <String ID="LINES"><Locale LCID="9">one
two &#x263A; three</Locale></String>
    <String ID="TWICE"><Locale LCID="9">first</Locale><Locale LCID="9">second</Locale></String>
    <String ID="NESTED"><Locale LCID="9">kept<b>bold</b>lost</Locale></String>
    <String ID="OTHER"><Locale LCID="7">nur deutsch</Locale></String>
  </StringTable>
  <StringTable ID="U"><String><Locale LCID="9">no id of its own</Locale></String></StringTable>
</R>)";
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
    const WString path = WriteTemporaryDocument(document);
    // The same document serves as both application and framework, read for LCID 9.
    EXPECT_EQ(factory->LoadStringTables(path, path, 9), 0);
    // The character entity is decoded in place.
    EXPECT_EQ(TableText(*factory, u"T", u"AMP"), "a, &, b");
    // The line break inside the element is kept, and the numeric character reference comes back as
    // its three UTF-8 bytes.
    EXPECT_EQ(TableText(*factory, u"T", u"LINES"), "one\ntwo \xE2\x98\xBA three");
    // A second Locale with the same LCID does not overwrite the first.
    EXPECT_EQ(TableText(*factory, u"T", u"TWICE"), "first");
    // Any end element ends the text, so what follows a nested element is lost.
    EXPECT_EQ(TableText(*factory, u"T", u"NESTED"), "keptbold");
    // Only LCID 7 exists for this entry and English was requested, so it is not stored at all.
    EXPECT_EQ(TableText(*factory, u"T", u"OTHER"), "<absent>");
    // A String without ID keeps the last ID read.
    EXPECT_EQ(TableText(*factory, u"U", u"OTHER"), "no id of its own");
}

TEST(StringTableReading, FixtureDocumentsInUtf16)
{
    // The factory starts as "Other" so the test can show that the fixture's Application element
    // renames it.
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"Other")));
    EXPECT_EQ(factory->LoadStringTables(Testing::FactoryFixture("strings_app.xml"),
                                        Testing::FactoryFixture("strings_framework.xml"), 0x0407),
              0);
    // The Application element names the factory, and so the application table.
    EXPECT_EQ(factory->GetName(), u"PresetEditor");
    ASSERT_TRUE(factory->GetApplicationStringTable());
    WString text;
    EXPECT_TRUE(factory->GetApplicationStringTable()->GetString(u"LABEL_GET_PRESET_OK", text));
    EXPECT_EQ(text, u"Program received & loaded.");
    EXPECT_EQ(TableText(*factory, u"Framework", u"STARTUP_ERROR_CAPTION"), "Error");
    // Table IDs may contain "|", as in this control-specific table from the fixture.
    EXPECT_EQ(TableText(*factory, u"PresetEditor|mainControl", u"LABEL"), "Tavik Rededaze");
}

TEST(StringTableReading, FailuresAreReportedAndWhatWasReadStays)
{
    const WString good =
        WriteTemporaryDocument("<R><StringTable ID=\"G\"><String ID=\"A\"><Locale LCID=\"9\">"
                               "fine</Locale></String></StringTable></R>");
    const WString broken =
        WriteTemporaryDocument("<R><StringTable ID=\"B\"><String ID=\"A\"><Locale LCID=\"9\">"
                               "before</Locale></String>\n<String></R>");
    const WString missing = WString((testing::TempDir() + "no-such-strings.xml").c_str());
    struct Case
    {
        const WString& application;
        const WString& framework;
    };
    // A broken or missing document on either side, including an unknown "::" resource, must yield
    // E_FAIL. The good document's table must still be readable afterwards.
    const Case cases[] = {{broken, good},
                          {good, broken},
                          {missing, good},
                          {good, missing},
                          {WString(u"::NO_SUCH_RESOURCE"), good}};
    for (const Case& c : cases)
    {
        RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
        EXPECT_EQ(factory->LoadStringTables(c.application, c.framework, 9), E_FAIL);
        EXPECT_EQ(TableText(*factory, u"G", u"A"), "fine");
    }
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
    // The return value is not checked here; only what the failed parse leaves behind is.
    factory->LoadStringTables(broken, good, 9);
    // Entries read before the parse error stay in the table.
    EXPECT_EQ(TableText(*factory, u"B", u"A"), "before");
    // The error line comes from the newline placed before the unclosed String.
    EXPECT_EQ(factory->GetLastParseErrorLine(), 2);
    EXPECT_FALSE(factory->GetLastParseError().IsEmpty());
}

TEST(StringTableReading, LocaleOutsideAnyTableOrWithoutLcidIsIgnored)
{
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"App")));
    // The String outside any StringTable is skipped. Inside the table, the Locale without an LCID
    // is skipped and the next one supplies the text.
    const WString path = WriteTemporaryDocument(
        "<R><String ID=\"A\"><Locale LCID=\"9\">orphan</Locale></String>"
        "<StringTable ID=\"T\"><String ID=\"B\"><Locale>no locale</Locale><Locale LCID=\"9\">b</Locale>"
        "</String></StringTable></R>");
    EXPECT_EQ(factory->LoadStringTables(path, path, 9), 0);
    EXPECT_EQ(TableText(*factory, u"T", u"A"), "<absent>");
    EXPECT_EQ(TableText(*factory, u"T", u"B"), "b");
}

} // namespace
} // namespace Orb

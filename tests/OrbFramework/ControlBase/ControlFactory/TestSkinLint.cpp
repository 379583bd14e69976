/*
 * Tests LintSkin on the fixture skins. A factory loads a fixture with four classes registered and
 * the resource prefix "::", and the findings are compared as UTF-8 texts. Image existence is
 * decided by a callback in the options, so each test chooses which image paths count as present.
 */
#include "OrbFramework/ControlBase/ControlFactory/SkinLint.h"

#include "OrbFramework/ControlBase/ControlFactory/Support/FactoryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orb
{
namespace
{

// This creator does nothing; registration only needs its address.
RCPtr<LControl>& AnyCreator(RCPtr<LControl>& out, const RCPtr<LControl>&, const RCPtr<LControlDescriptor>&)
{
    return out;
}

RCPtr<LControlFactory> Loaded(const char* fixture)
{
    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"PresetEditor")));
    // Image paths in the findings carry this prefix, as in "::buttons.png".
    factory->SetResourceFolderPrefix(WString(u"::"));
    for (const char16_t* name :
         {u"PresetEditor.MainControl", u"Framework.Panel", u"Framework.Button", u"Framework.ToolTip"})
        factory->RegisterControlClass(WString(name), AnyCreator);
    EXPECT_EQ(factory->LoadSkins(Testing::FactoryFixture(fixture)), 0);
    return factory;
}

std::vector<std::string> Findings(const LControlFactory& factory, const SkinLintOptions& options)
{
    std::vector<std::string> findings;
    for (const WString& finding : LintSkin(factory, options))
        findings.push_back(finding.ToUTF8().GetData());
    return findings;
}

SkinLintOptions ImagesIn(std::vector<std::u16string> images)
{
    SkinLintOptions options;
    // The lambda holds its own copy of the list. A path exists only when it equals one of the
    // entries.
    options.imageExists = [images](const WString& path)
    {
        for (const std::u16string& image : images)
        {
            if (path == image.c_str())
                return true;
        }
        return false;
    };
    return options;
}

TEST(SkinLint, SoundSkinHasNoFindings)
{
    const RCPtr<LControlFactory> factory = Loaded("skin.xml");
    EXPECT_EQ(Findings(*factory, ImagesIn({u"::buttons.png", u"::Masks.png"})), std::vector<std::string>{});

    // With no images present, the sound skin gives exactly two findings: the missing buttons
    // image, and one that names "masked".
    const std::vector<std::string> withoutImages = Findings(*factory, ImagesIn({}));
    ASSERT_EQ(withoutImages.size(), 2u);
    EXPECT_NE(withoutImages[0].find("::buttons.png"), std::string::npos);
    EXPECT_NE(withoutImages[1].find("masked"), std::string::npos);
}

TEST(SkinLint, EveryKindOfFaultIsFound)
{
    const RCPtr<LControlFactory> factory = Loaded("skin_faults.xml");
    const std::vector<std::string> findings = Findings(*factory, ImagesIn({}));
    const char* expected[] = {
        "Part names an undefined Colorizer \"nofill\"",
        "Part with neither an image nor a colorizer \"tinted\"",
        "ClientPart names an undefined Part \"nopart\"",
        "Look entry with an Index outside its LookList \"up\"",
        "Look entry names an undefined Look \"down\"",
        "Skin names an undefined LookList \"nolist\"",
        "two siblings named \"mainControl/pad\"",
        "\"mainControl/pad\" has the unregistered class \"Framework.Buton\"",
        "\"mainControl/pad\" takes its X position from \"knob\", which is no sibling",
        "\"mainControl/pad\" takes its Y size from \"pad\", which is no sibling",
        "part \"face\" shows the missing image \"::missing.png\"",
    };
    // Each expected text must appear inside some finding; their order is not checked.
    for (const char* text : expected)
    {
        bool found = false;
        for (const std::string& finding : findings)
            found = found || finding.find(text) != std::string::npos;
        EXPECT_TRUE(found) << text;
    }
    // Only those: "Children" is a size limit that needs no sibling.
    EXPECT_EQ(findings.size(), std::size(expected));
    // The reader's findings carry their line.
    EXPECT_EQ(findings[0].rfind("line 8: ", 0), 0u) << findings[0];

    SkinLintOptions noClasses = ImagesIn({u"::missing.png"});
    noClasses.checkClasses = false;
    // Two findings go away: the unregistered class, because class checks are off, and the missing
    // image, because "::missing.png" now exists.
    EXPECT_EQ(Findings(*factory, noClasses).size(), std::size(expected) - 2);
}

} // namespace
} // namespace Orb

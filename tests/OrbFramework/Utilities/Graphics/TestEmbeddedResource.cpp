/*
 * Checks how paths starting with "::" map to embedded resource names, and which lookups find a
 * resource.
 */
#include "OrbFramework/Utilities/Graphics/EmbeddedResource.h"

#include <gtest/gtest.h>

#include <string>

TEST(EmbeddedResource, ColonPathsNameResourcesByTheUpperCasedRest)
{
    const struct
    {
        const char16_t* path;
        const char* name;
    } cases[] = {
        {u"::assets.png", "ASSETS_PNG"},       {u"::ASSETS.PNG", "ASSETS_PNG"},
        {u"::Assets png", "ASSETS_PNG"},       {u"::Meridian Skin 2B.png", "MERIDIAN_SKIN_2B_PNG"},
        {u"::App Skins.xml", "APP_SKINS_XML"}, {u"::", ""},
    };
    // The name is the rest of the path after "::", upper-cased, with dots and spaces turned into
    // underscores. "::" alone gives an empty name.
    for (const auto& c : cases)
    {
        EXPECT_TRUE(Orb::IsResourcePath(c.path));
        EXPECT_EQ(std::string(Orb::GetResourceName(c.path).GetData()), c.name);
    }
    EXPECT_FALSE(Orb::IsResourcePath(u":assets.png"));
    EXPECT_FALSE(Orb::IsResourcePath(u"/data/assets.png"));
}

TEST(EmbeddedResource, FoundOnlyThroughAColonPathOfTheRightType)
{
    // The fixture images are compiled into this test binary as "GDIPLUS" resources.
    EXPECT_FALSE(Orb::FindEmbeddedResource("GDIPLUS", u"::Sheet.Png").empty());
    // A lookup needs the matching resource type and the extension in the name. A different type, a
    // bare name, or a name without its extension finds nothing.
    EXPECT_TRUE(Orb::FindEmbeddedResource("ORBXML", u"::sheet.png").empty());
    EXPECT_TRUE(Orb::FindEmbeddedResource("GDIPLUS", u"SHEET_PNG").empty()) << "a bare name is a file path";
    EXPECT_TRUE(Orb::FindEmbeddedResource("GDIPLUS", u"::sheet").empty());
}

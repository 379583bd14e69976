/*
 * Tests the lookup of resources compiled into the test binary by type and name. FindResource
 * returns a span over the bytes, empty on a miss. HasResource tells whether an entry exists at
 * all. RegisterResources adds entries at run time, and when a type and name pair repeats, the
 * first entry is kept.
 */
#include "Platform/Resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <string>

// The fixture files are compiled into this test binary by orb_embed_resources (tests/CMakeLists.txt).

TEST(EmbeddedResources, FoundByTypeAndNameWithTheirBytes)
{
    const std::span<const uint8_t> skins = Platform::FindResource("ORBXML", "APP_SKINS_XML");
    EXPECT_EQ(std::string(skins.begin(), skins.end()), "<Skins/>\n");

    const std::span<const uint8_t> image = Platform::FindResource("GDIPLUS", "SHEET_PNG");
    ASSERT_GE(image.size(), 8u);
    // Bytes 1 to 3 of a PNG file spell "PNG"; byte 0 is not checked.
    EXPECT_EQ(image[1], 'P');
    EXPECT_EQ(image[2], 'N');
    EXPECT_EQ(image[3], 'G');

    // A name given in the build instead of the one derived from the file.
    EXPECT_TRUE(Platform::HasResource("ICON", "APP_ICON"));
    EXPECT_FALSE(Platform::HasResource("ICON", "PIXEL_PNG"));
}

TEST(EmbeddedResources, TypeAndNameMustMatchExactly)
{
    const struct
    {
        const char* type;
        const char* name;
    } misses[] = {
        {"GDIPLUS", "APP_SKINS_XML"}, // right name, wrong type
        {"ORBXML", "app_skins_xml"},  // names are compared as they are
        {"orbxml", "APP_SKINS_XML"},  {"ORBXML", "APP_SKINS"}, {"", ""},
    };
    for (const auto& miss : misses)
    {
        // The streamed pair labels which miss failed, since the loop reports every case under one
        // test.
        EXPECT_FALSE(Platform::HasResource(miss.type, miss.name)) << miss.type << " " << miss.name;
        EXPECT_TRUE(Platform::FindResource(miss.type, miss.name).empty());
    }
}

TEST(EmbeddedResources, AnEmptyFileIsFoundButEmpty)
{
    EXPECT_TRUE(Platform::HasResource("ORBXML", "EMPTY_BIN"));
    // Both a miss and an empty file give an empty span, so only HasResource tells them apart.
    EXPECT_TRUE(Platform::FindResource("ORBXML", "EMPTY_BIN").empty());
}

TEST(EmbeddedResources, ARegisteredNameKeepsItsFirstEntry)
{
    // Static storage keeps these bytes and entries valid after the test returns, for any later
    // lookup.
    static const uint8_t first[] = {1};
    static const uint8_t second[] = {2, 2};
    static const Platform::EmbeddedResource entries[] = {
        {"TEST", "TWICE", first, sizeof first},
        {"TEST", "TWICE", second, sizeof second},
    };
    Platform::RegisterResources(entries, 2);
    const std::span<const uint8_t> found = Platform::FindResource("TEST", "TWICE");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], 1);
}

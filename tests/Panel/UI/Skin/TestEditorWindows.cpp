// The editor's windows as a person sees them: the File and Help menus open from the menu bar with
// their items, and the about box shows the product and version. With ORB_SNAPSHOT_DIR set, each view
// is also saved there as a PNG to look at.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Controls/MenuItem/LMenuListBoxItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string ReadResource(const std::string& name)
{
    std::ifstream file(std::string(TAVIK_RESOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void Snapshot(UiFixture& ui, const std::string& name)
{
    if (const char* folder = std::getenv("ORB_SNAPSHOT_DIR"))
        ui.SavePng(std::string(folder) + "/" + name + ".png");
}

// The texts of the menu rows under the pointer's column, top to bottom.
std::vector<std::string> RowTexts(UiFixture& ui, int32_t x, int32_t fromY, int32_t toY)
{
    std::vector<std::string> texts;
    const LControl* last = nullptr;
    for (int32_t y = fromY; y < toY; y += 4)
    {
        PointI local;
        const RCPtr<LControl> hit = ui.RootWindow().HitTest(PointI(x, y), local, false);
        LControl* row = hit.Get();
        while (row && !dynamic_cast<LMenuListBoxItem*>(row))
            row = row->GetParent();
        if (row && row != last)
        {
            texts.push_back(row->GetText().ToUTF8().GetData());
            last = row;
        }
    }
    return texts;
}

TEST(EditorWindows, TheFileAndHelpMenusOpenWithTheirItems)
{
    const struct
    {
        const char* name;
        PointI entry;
        const char* firstRow;
        const char* laterRow;
    } menus[] = {{"menu-file", PointI(22, 12), "Send Program", "Open Program"},
                 {"menu-help", PointI(66, 12), "Open User Guide", "About Tavik Rededaze Program Editor"}};
    for (const auto& menu : menus)
    {
        SCOPED_TRACE(menu.name);
        UiFixture ui;
        AddPanelClasses(ui);
        ui.SetWindowSize(1200, 750);
        ASSERT_TRUE(ui.Start(ReadResource("AppSkins.xml"), ReadResource("AppStrings.xml")));
        Snapshot(ui, "main");
        ui.Click(menu.entry);
        ui.Pump();
        Snapshot(ui, menu.name);
        const auto rows = RowTexts(ui, menu.entry.x + 40, 26, 260);
        ASSERT_FALSE(rows.empty());
        EXPECT_NE(rows.front().find(menu.firstRow), std::string::npos) << rows.front();
        EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                               [&](const std::string& t) { return t.find(menu.laterRow) != std::string::npos; }),
                  rows.end());
    }
}

TEST(EditorWindows, TheAboutBoxShowsProductVersionAndNotice)
{
    AppServicesTest::TestApplication app;
    app.SetString(u"APP_VERSION", u"Version:");
    UiFixture ui;
    AddPanelClasses(ui);
    ui.SetWindowSize(500, 200);
    ASSERT_TRUE(ui.Start(ReadResource("AppSkins.xml"), ReadResource("AppStrings.xml"), u"dialogAbout"));
    Snapshot(ui, "about");
    EXPECT_EQ(ui.Find("labelProduct")->GetText(), WString(u"Corvane Tavik Rededaze Program Editor Version: 1.0.2"));
    EXPECT_EQ(ui.Find("labelCopyright")->GetText(), WString(u"Copyright (C) Corvane. All rights reserved."));
    EXPECT_EQ(ui.Root()->GetWidth(), 500);
    EXPECT_EQ(ui.Root()->GetHeight(), 200);
}

} // namespace
} // namespace OrbTest

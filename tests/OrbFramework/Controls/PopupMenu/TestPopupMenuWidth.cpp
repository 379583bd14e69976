// How wide a popup menu makes itself and its rows: the widest item's label and shortcut with the room
// around them, also when the skin sizes the row template by itself or lets its text expand it.
#include "OrbFramework/Controls/MainMenu/Support/MenuSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace OrbTest
{
namespace
{

using namespace Orb;

struct RowSizing
{
    const char* what;
    const char* attributes; // the row template's X sizing
};

void PrintTo(const RowSizing& sizing, std::ostream* out)
{
    *out << sizing.what;
}

// The row template's X sizing in the menu skin, replaced by each case's.
constexpr const char* kSkinRowSizing = "XSizeToControl=\"Client\" XSizeRel=\"1\"";

class PopupMenuWidthTest : public UiTest, public ::testing::WithParamInterface<RowSizing>
{
protected:
    void SetUp() override
    {
        std::string popup = PopupMenuSubControl("menu", 60, false);
        const size_t at = popup.find(kSkinRowSizing);
        ASSERT_NE(at, std::string::npos);
        popup.replace(at, std::strlen(kSkinRowSizing), GetParam().attributes);
        ui.SetWindowSize(400, 300);
        ASSERT_TRUE(ui.Start(MenuSkinDocument("<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" "
                                              "XSizeAbs=\"400\" YSizeAbs=\"300\">"
                                              "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
                                              popup + "</SubControl>"),
                             UiStringsDocument("")));
        menu = ui.FindAs<LPopupMenu>("menu");
        ASSERT_TRUE(menu);
    }

    // A menu whose widest item is the one with the long shortcut, not the one with the long label.
    static RCPtr<LMenuDescriptor> Items()
    {
        RCPtr<LMenuDescriptor> items;
        LMenuDescriptor::Create(items);
        items->InsertItem(0, u"Label that is long", u"NID_LONG", true, false);
        items->InsertItem(1, u"Open", u"NID_OPEN", true, false);
        items->GetItem(1)->mShortcutText = u"Ctrl+Shift+Alt+Cmd+O";
        items->InsertSeparator(2);
        return items;
    }

    RCPtr<LPopupMenu> menu;
};

TEST_P(PopupMenuWidthTest, ThePopupAndItsRowsTakeTheWidestItemWithItsShortcut)
{
    ASSERT_EQ(menu->SetMenuDescriptor(Items()), S_OK);
    ui.Pump();
    const int32_t label = menu->MeasureItemWidth(0);
    const int32_t shortcut = menu->MeasureItemWidth(1);
    ASSERT_GT(shortcut, label) << "the shortcut makes the short label the widest item";
    EXPECT_EQ(menu->GetWidestItemWidth(), shortcut);
    EXPECT_EQ(menu->GetClientSize().width, menu->GetScrollBarSize().x + shortcut);
    ASSERT_GE(menu->GetRowCount(), 2u);
    for (uint32_t row = 0; row < 2; ++row)
        EXPECT_GE(menu->GetRow(row)->GetWidth(), double(shortcut))
            << "row " << row << ": the shortcut is cut";

    // A new menu measures its items afresh: the old widest item does not stay.
    RCPtr<LMenuDescriptor> narrow;
    LMenuDescriptor::Create(narrow);
    narrow->InsertItem(0, u"Cut", u"NID_CUT", true, false);
    ASSERT_EQ(menu->SetMenuDescriptor(narrow), S_OK);
    ui.Pump();
    EXPECT_EQ(menu->GetWidestItemWidth(), menu->MeasureItemWidth(0));
}

// The widest item may be the last: the rows take its width as well.
TEST_P(PopupMenuWidthTest, AWidestLastItemKeepsItsShortcut)
{
    RCPtr<LMenuDescriptor> items;
    LMenuDescriptor::Create(items);
    items->InsertItem(0, u"Cut", u"NID_CUT", true, false);
    items->InsertItem(1, u"Label that is long", u"NID_LONG", true, false);
    items->InsertItem(2, u"Open", u"NID_OPEN", true, false);
    items->GetItem(2)->mShortcutText = u"Ctrl+Shift+Alt+Cmd+O";
    ASSERT_EQ(menu->SetMenuDescriptor(items), S_OK);
    ui.Pump();
    const int32_t last = menu->MeasureItemWidth(2);
    ASSERT_GT(last, menu->MeasureItemWidth(1));
    EXPECT_EQ(menu->GetWidestItemWidth(), last);
    EXPECT_EQ(menu->GetClientSize().width, menu->GetScrollBarSize().x + last);
    ASSERT_GE(menu->GetRowCount(), 3u);
    for (uint32_t row = 0; row < 3; ++row)
        EXPECT_GE(menu->GetRow(row)->GetWidth(), double(last)) << "row " << row << ": the shortcut is cut";
}

INSTANTIATE_TEST_SUITE_P(
    RowTemplates, PopupMenuWidthTest,
    ::testing::Values(RowSizing{"ClientWide", kSkinRowSizing},
                      RowSizing{"SelfSized", "XSizeToControl=\"Self\" XSizeAbs=\"40\""},
                      RowSizing{"TextExpands",
                                "XSizeToControl=\"Client\" XSizeRel=\"1\" TextOverflowXType=\"Expand\""}),
    [](const ::testing::TestParamInfo<RowSizing>& info) { return std::string(info.param.what); });

} // namespace
} // namespace OrbTest

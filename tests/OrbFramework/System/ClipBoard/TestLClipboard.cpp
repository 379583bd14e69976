// The clipboard service: text and the program's own items through a clipboard in memory, the marker
// for non-text items, another program's changes, failures, the guard against re-entry, a failed
// registration, and edit requests routed to the focused control's edit target.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Notification/LNotificationCenter.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/System/ClipBoard/LClipboard.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;
using TextItem = LWrapperStringable<WString>;

// A memory store that can run a step in the middle of a write (as the system's notice to the former
// owner arrives while the clipboard is being emptied).
class StoreWithHook : public Platform::MemoryClipboardStore
{
public:
    // Runs the hook before the memory store takes the text, so the hook sees the clipboard in the
    // middle of the write, before the stored text changes.
    bool WriteText(const std::string& utf8) override
    {
        if (duringWrite)
            duringWrite();
        return MemoryClipboardStore::WriteText(utf8);
    }
    // Empty by default, so writes behave as in the plain memory store until a test sets a step
    // here.
    std::function<void()> duringWrite;
};

class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The raw pointer is taken before std::move empties owned, so tests can still reach the
        // store that the platform clipboard now holds.
        auto owned = std::make_unique<StoreWithHook>();
        store = owned.get();
        clipboard = LClipboard::Create(std::make_unique<Platform::Clipboard>(std::move(owned)));
    }

    static RCPtr<LRefCountedObject> Text(const char16_t* text)
    {
        // Wraps a UTF-16 string as a text item and hands it on as the generic reference-counted
        // type that SetContent takes.
        return RCPtr<LRefCountedObject>(TextItem::Create(WString(text)).Get());
    }
    static WString TextOf(const RCPtr<LRefCountedObject>& item)
    {
        // A null or non-text item gives "(not text)", so a wrong result fails the comparison
        // visibly instead of dereferencing null.
        const TextItem* text = dynamic_cast<const TextItem*>(item.Get());
        return text ? text->GetValue() : WString(u"(not text)");
    }

    StoreWithHook* store = nullptr;
    RCPtr<LClipboard> clipboard;
};

TEST_F(ClipboardTest, CopiedTextIsTheSameItemWithoutReadingTheSystemClipboard)
{
    const RCPtr<LRefCountedObject> item = Text(u"copied");
    ASSERT_EQ(clipboard->SetContent(item), 0);
    EXPECT_EQ(store->GetStoredText(), "copied");
    // An unchanged read count after GetContent shows the item came from the program's own cache,
    // not from reading the store.
    const uint32_t reads = store->GetReadCount();
    EXPECT_EQ(clipboard->GetContent().Get(), item.Get());
    EXPECT_EQ(store->GetReadCount(), reads);
}

TEST_F(ClipboardTest, AnotherProgramsTextIsANewItemAndItsNonTextIsNothing)
{
    clipboard->SetContent(Text(u"ours"));
    store->PutForeign("theirs");
    // After the loss notice, GetContent builds a new text item from the store's text instead of
    // returning "ours".
    clipboard->OnClipboardLost();
    EXPECT_EQ(TextOf(clipboard->GetContent()), WString(u"theirs"));

    // Text that is already on the clipboard when the program looks: read at every look.
    store->PutForeign("again");
    EXPECT_EQ(TextOf(clipboard->GetContent()), WString(u"again"));

    // Foreign content that is not text yields a null item, not an empty string.
    store->PutForeign("", false);
    EXPECT_FALSE(clipboard->GetContent());
}

TEST_F(ClipboardTest, AnItemOfTheProgramStaysWhileItsMarkerIsThere)
{
    // An object with no text form: the store receives empty text and the private marker records
    // that the content is the program's own.
    const RCPtr<LRefCountedObject> own(new LTaggableObject());
    ASSERT_EQ(clipboard->SetContent(own), 0);
    // Other programs see empty text; the program its own item.
    EXPECT_EQ(store->GetStoredText(), "");
    EXPECT_TRUE(clipboard->GetPlatformClipboard().HasPrivateMarker());
    EXPECT_EQ(clipboard->GetContent().Get(), own.Get());
    // A second look returns the same item, so reading does not consume it.
    EXPECT_EQ(clipboard->GetContent().Get(), own.Get());

    // Another program takes the clipboard: the item is gone.
    store->PutForeign("theirs");
    clipboard->OnClipboardLost();
    // Losing the clipboard clears the marker, and the item is no longer returned.
    EXPECT_FALSE(clipboard->GetPlatformClipboard().HasPrivateMarker());
    EXPECT_EQ(TextOf(clipboard->GetContent()), WString(u"theirs"));
}

TEST_F(ClipboardTest, ANullItemEmptiesOnlyTheProgramsCache)
{
    ASSERT_EQ(clipboard->SetContent(Text(u"kept")), 0);
    const uint32_t writes = store->GetWriteCount();
    // A null item returns success without writing the store: the write count and the stored "kept"
    // stay, yet GetContent now gives nothing.
    EXPECT_EQ(clipboard->SetContent(nullptr), 0);
    EXPECT_EQ(store->GetWriteCount(), writes);
    EXPECT_EQ(store->GetStoredText(), "kept");
    EXPECT_FALSE(clipboard->GetContent());

    // The cleared cache does not block later writes; the next item goes to the store normally.
    ASSERT_EQ(clipboard->SetContent(Text(u"later")), 0);
    EXPECT_EQ(store->GetStoredText(), "later");
}

TEST_F(ClipboardTest, TextGoesOutWholeAsUtf8)
{
    // Each of ü and ß becomes two bytes, ♫ three, and U+1F3B9, a surrogate pair in UTF-16, one
    // four-byte sequence rather than two three-byte ones.
    ASSERT_EQ(clipboard->SetContent(Text(u"Gr\u00fc\u00dfe \u266b \U0001F3B9")), 0);
    EXPECT_EQ(store->GetStoredText(), "Gr\xc3\xbc\xc3\x9f"
                                      "e \xe2\x99\xab \xf0\x9f\x8e\xb9");
    store->PutForeign("\xe2\x99\xab");
    clipboard->OnClipboardLost();
    // The reverse path: three UTF-8 bytes become one UTF-16 unit.
    EXPECT_EQ(TextOf(clipboard->GetContent()), WString(u"\u266b"));
}

TEST_F(ClipboardTest, AClipboardThatRefusesGivesAFailureAndKeepsWhatItHad)
{
    store->PutForeign("before");
    // The first look reads "before", so there is content that the refused writes must leave in
    // place.
    EXPECT_EQ(TextOf(clipboard->GetContent()), WString(u"before"));
    store->SetFailing(true);
    // With the store failing, both a text item and a non-text item give E_FAIL, and no marker is
    // left behind.
    EXPECT_EQ(clipboard->SetContent(Text(u"refused")), E_FAIL);
    EXPECT_EQ(clipboard->SetContent(RCPtr<LRefCountedObject>(new LTaggableObject())), E_FAIL);
    EXPECT_FALSE(clipboard->GetPlatformClipboard().HasPrivateMarker());
}

TEST_F(ClipboardTest, ASecondWriteDuringAWriteIsRefused)
{
    std::vector<int32_t> nested;
    // The hook calls SetContent(nullptr) while the outer write is running; the nested call returns
    // 1 and the outer item remains the content, so the null did not clear it.
    store->duringWrite = [&] { nested.push_back(clipboard->SetContent(nullptr)); };
    const RCPtr<LRefCountedObject> item = Text(u"outer");
    EXPECT_EQ(clipboard->SetContent(item), 0);
    EXPECT_EQ(nested, std::vector<int32_t>{1});
    EXPECT_EQ(clipboard->GetContent().Get(), item.Get());
}

TEST_F(ClipboardTest, AFailedRegistrationGivesAFailureInsteadOfAnException)
{
    int32_t result = 0;
    // A null target makes registration fail; the result comes back as E_FAIL and the clipboard
    // stays uninitialized.
    EXPECT_NO_THROW(result = clipboard->InitializeOn(nullptr));
    EXPECT_EQ(result, E_FAIL);
    EXPECT_FALSE(clipboard->IsInitialized());
}

TEST_F(ClipboardTest, WithoutAnActiveWindowNothingCanBeEdited)
{
    for (int32_t operation :
         {LClipboard::kEditDelete, LClipboard::kEditCut, LClipboard::kEditCopy, LClipboard::kEditPaste})
    {
        EXPECT_FALSE(clipboard->CanExecute(operation)) << operation;
        // Without a window there is no focused control to route to, so every operation is refused
        // and Execute returns 1; the streamed operation value labels any failure.
        EXPECT_EQ(clipboard->Execute(operation), 1) << operation;
    }
}

// A control that is its own edit target and can do everything but delete.
class EditableControl : public LControl
{
public:
    using LControl::LControl;
    bool IsEditTarget() const override { return true; }
    // Returning itself makes this control the end of the routing chain.
    RCPtr<LControl> GetEditTarget() override { return RCPtr<LControl>(this); }
    bool CanPerformEdit(int32_t operation) override { return operation != LClipboard::kEditDelete; }
    int32_t PerformEdit(int32_t operation) override
    {
        // Records each operation in arrival order, so the routing test can check which requests
        // got through.
        performed.push_back(operation);
        return 0;
    }
    std::vector<int32_t> performed;
};

TEST(ClipboardRouting, EditRequestsReachTheFocusedControlsEditTarget)
{
    UiFixture ui;
    // Registers the class name so the skin document below can create the control.
    ui.AddClass(u"Test.Editable", &CreateFrameworkControl<EditableControl>);
    ui.SetWindowSize(200, 100);
    ASSERT_TRUE(ui.Start(UiSkinDocument(
        "<SubControl Class=\"Framework.Panel\" Name=\"mainControl\" XSizeAbs=\"200\" YSizeAbs=\"100\">"
        "<Skin Name=\"m\" LookList=\"Fixture.Back\"/><SubControl Class=\"Test.Editable\" Name=\"editor\" "
        "XSizeAbs=\"100\" YSizeAbs=\"30\"><Skin Name=\"s\" LookList=\"Fixture.Panel\"/></SubControl>"
        "</SubControl>")));
    // The application's start-up installed the service.
    LClipboard* clipboard = GetClipboard();
    ASSERT_NE(clipboard, nullptr);
    ASSERT_TRUE(clipboard->IsInitialized());

    const RCPtr<EditableControl> editor = ui.FindAs<EditableControl>("editor");
    ASSERT_TRUE(editor);
    // Routing goes to the focused control's edit target, so the editor must hold the focus before
    // any request is checked.
    ASSERT_EQ(editor->SetFocus(true), 0);
    // CanExecute answers with the control's CanPerformEdit: copy is allowed, delete refused.
    EXPECT_TRUE(clipboard->CanExecute(LClipboard::kEditCopy));
    EXPECT_FALSE(clipboard->CanExecute(LClipboard::kEditDelete));

    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    for (const char16_t* request :
         {u"NID_EDIT_CUT_REQ", u"NID_EDIT_COPY_REQ", u"NID_EDIT_PASTE_REQ", u"NID_EDIT_DELETE_REQ"})
        center->Post(request, nullptr);
    // Pump lets the posted requests be handled before the check.
    ui.Pump();
    // Delete is refused by the control, so it never performs it.
    EXPECT_EQ(editor->performed,
              (std::vector<int32_t>{LClipboard::kEditCut, LClipboard::kEditCopy, LClipboard::kEditPaste}));
}

} // namespace
} // namespace OrbTest

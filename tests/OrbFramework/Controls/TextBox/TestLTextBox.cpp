// The text box driven as a user drives it: typing, keys, clicks, drags and the edit commands; its
// validation with an owner that rewrites or refuses; its looks, hint and caret.
#include "OrbFramework/Controls/MainMenu/Support/MenuSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "Support/UiFixture/UiStandIns.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/Control/PopupControls.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"
#include "OrbFramework/Controls/TextBox/LTextBox.h"
#include "OrbFramework/Controls/TextBox/TextCharacters.h"
#include "OrbFramework/Notification/LNotificationClient.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace OrbTest
{
namespace
{

using namespace Orb;

// Three text boxes 40 pixels apart in a 320 by 160 window; "hinted" gets its hint from the string
// table below.
const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"320\" YSizeAbs=\"160\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    UiSubControl("Framework.TextBox", "box", 10, 10, 300, 24, "Fixture.Button") +
    UiSubControl("Framework.TextBox", "other", 10, 50, 300, 24, "Fixture.Button") +
    UiSubControl("Framework.TextBox", "hinted", 10, 90, 300, 24, "Fixture.Button") + "</SubControl>");

// "EDIT_COPY" in the application table "|UiFixture" supplies the label "Copy it" that the context
// menu test expects; the LABEL for "hinted" becomes its hint, not its text.
const std::string kStrings =
    UiStringsDocument(UiStringTable("|UiFixture", {{"EDIT_COPY", "Copy it"}}) +
                      UiStringTable("Fixture.Panel|hinted", {{"LABEL", "Type here"}}));

// A validating owner: rewrites one text into another, or refuses every text.
class Validator : public LNotificationClient
{
public:
    // The text to rewrite and its replacement; they are used only while refuse is false.
    WString from;
    WString to;
    bool refuse = false;
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>&,
                                const RCPtr<LNotification>& notification) override
    {
        // Notifications whose parameter is not LTextValidationParams are ignored with 0; otherwise
        // the params are edited in place and 1 is returned, with a refusal taking precedence over
        // the rewrite.
        auto* params = dynamic_cast<LTextValidationParams*>(notification->GetParameter().Get());
        if (params == nullptr)
            return 0;
        if (refuse)
            params->mValid = false;
        else if (params->mText == from)
            params->mText = to;
        return 1;
    }

protected:
    // The protected destructor keeps callers from deleting a validator directly; the tests hold it
    // in an RCPtr.
    ~Validator() override = default;
};

class TextBoxTest : public UiTest
{
protected:
    // The memory store behind the clipboard, through which tests read what was copied and plant
    // text as if from elsewhere.
    Platform::MemoryClipboardStore* clipboardStore = nullptr;

    void SetUp() override
    {
        ui.SetWindowSize(320, 160);
        // The program's own clipboard in memory, so that the test sees exactly what goes in and out.
        auto store = std::make_unique<Platform::MemoryClipboardStore>();
        clipboardStore = store.get();
        const RCPtr<LClipboard> clipboard =
            LClipboard::Create(std::make_unique<Platform::Clipboard>(std::move(store)));
        // The clipboard is initialized and installed before ui.Start builds the controls.
        clipboard->Initialize();
        SetClipboard(clipboard);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        clipboardStore = InstallMemoryClipboard();
        box = ui.FindAs<LTextBox>("box");
        ASSERT_TRUE(box);
        // Clicking the box first gives it the focus that every keyboard step in these tests relies
        // on.
        ui.Click("box");
        ASSERT_TRUE(box->HasFocus());
    }

    // A copy of the box's text as std::u16string so that EXPECT_EQ can compare it with u""
    // literals.
    std::u16string Text() const { return std::u16string(box->GetText().GetData()); }
    void Keys(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            ui.Key(key);
    }
    // The window point of the left or right part of the character at index.
    PointI PointAt(int32_t index, double share)
    {
        const RectD rect = box->GetCharacterRect(index);
        // x is rect.x plus share of (width + 1) from the box's origin: for a character at 20 with
        // width 9, share 0.25 gives 22.5, cut to 22, in its left part, and 0.75 gives 27.5, cut to
        // 27, in its right part; y is the box's vertical centre.
        return PointI(ui.OriginOf("box").x + int32_t(rect.x + (rect.width + 1.0) * share),
                      ui.CenterOf("box").y);
    }

    void DoubleClick(PointI point)
    {
        ui.Click(point);
        // A full click, then a ButtonDoubleClick host message sent straight to the top window at
        // the same point, then the release.
        ui.SendTo(ui.TopWindow(), Platform::MakeButtonMessage(Platform::HostMessageKind::ButtonDoubleClick, 0,
                                                              1, {point.x, point.y}));
        ui.Release(point);
    }

    RCPtr<LTextBox> box;
};

TEST_F(TextBoxTest, TypedCharactersGoInAtTheCaretAndKeysMoveIt)
{
    // Recording starts before typing; each typed character is one change, so five for "hello".
    const auto changes = ui.Record("box", {u"NID_TEXTBOX_TEXT_CHANGE"});
    ui.Type(u"hello");
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(box->GetCaretPosition(), 5);
    EXPECT_EQ(changes->Count("NID_TEXTBOX_TEXT_CHANGE"), 5u);
    // Two Lefts put the caret at 3, between "hel" and "lo", where "X" goes in.
    Keys({"VKEY_LEFT", "VKEY_LEFT"});
    ui.Type(u"X");
    EXPECT_EQ(Text(), u"helXlo");
    Keys({"VKEY_HOME"});
    ui.Type(u"<");
    Keys({"VKEY_END"});
    ui.Type(u">");
    EXPECT_EQ(Text(), u"<helXlo>");
    // Backspace removes ">" at the end, Home then Delete removes "<" at the start.
    Keys({"VKEY_BACK", "VKEY_HOME", "VKEY_DELETE"});
    EXPECT_EQ(Text(), u"helXlo");
    // Three Rights put the caret at 3, after "hel"; Ctrl+Delete then removes "Xlo".
    Keys({"VKEY_RIGHT", "VKEY_RIGHT", "VKEY_RIGHT", "Ctrl+VKEY_DELETE"});
    EXPECT_EQ(Text(), u"hel");
    Keys({"Shift+VKEY_DELETE"});
    EXPECT_EQ(Text(), u"he") << "Shift+Delete without a selection deletes before the caret";
    // Accented letters and other scripts type whatever the process locale is.
    ui.Type(u"é ü ß Ω");
    EXPECT_EQ(Text(), u"heé ü ß Ω");
}

TEST_F(TextBoxTest, KeysThatAreNotTheBoxsGoOn)
{
    struct Case
    {
        uint32_t word;
        int32_t result;
    };
    box->SetText(u"abc");
    // Each word is given to OnKeyHook with the result it must return, 0 where the box uses the key
    // up and 1 where it goes on; whatever the result, only one of them changes the text.
    for (const Case& c : {Case{0x20260000u, 1}, Case{0x23280000u, 1}, Case{0x20410000u, 0},
                          Case{0x21410000u, 1}, Case{0x20700000u, 1}, Case{0x00250000u, 0},
                          Case{0x00000009u, 1}, Case{0x00000007u, 1}, Case{0x000000E9u, 0}})
        EXPECT_EQ(box->OnKeyHook(LKeyParam::Create(c.word, 0, 0, 1)), c.result) << std::hex << c.word;
    EXPECT_EQ(Text(), u"éabc") << "only the printable character went in, at the caret";
}

TEST_F(TextBoxTest, TabIntoABoxSelectsItsTextSoTypingReplacesIt)
{
    // "1" and "abc" give the selections reached by Tab known lengths, 1 and 3.
    const RCPtr<LTextBox> other = ui.FindAs<LTextBox>("other");
    other->SetText(u"1");
    box->SetText(u"abc");
    // Reached with Tab (and with Shift+Tab back), the whole text is selected and what is typed replaces it.
    ui.Key("VKEY_TAB");
    ASSERT_TRUE(other->HasFocus());
    EXPECT_EQ(other->GetSelectionStart(), 0);
    EXPECT_EQ(other->GetSelectionLength(), 1);
    ui.Type(u"9");
    EXPECT_EQ(std::u16string(other->GetText().GetData()), u"9");
    ui.Key("Shift+VKEY_TAB");
    ASSERT_TRUE(box->HasFocus());
    EXPECT_EQ(box->GetSelectionLength(), 3);
    // After Shift+Tab the caret sits at the selection's end, 3.
    EXPECT_EQ(box->GetCaretPosition(), 3);
    // A click places the caret as always: nothing is selected.
    ui.Click("other");
    ASSERT_TRUE(other->HasFocus());
    EXPECT_EQ(other->GetSelectionLength(), 0);
}

TEST_F(TextBoxTest, ShiftArrowsGrowAndShrinkTheSelectionFromTheAnchor)
{
    ui.Type(u"abcdef");
    // Home then three Rights put the caret at 3, which becomes the anchor of the selections below.
    Keys({"VKEY_HOME", "VKEY_RIGHT", "VKEY_RIGHT", "VKEY_RIGHT"});
    // Shift+Left from the anchor 3 selects index 2 alone and moves the caret to 2.
    Keys({"Shift+VKEY_LEFT"});
    EXPECT_EQ(box->GetSelectionStart(), 2);
    EXPECT_EQ(box->GetSelectionLength(), 1);
    EXPECT_EQ(box->GetCaretPosition(), 2);
    Keys({"Shift+VKEY_LEFT"});
    EXPECT_EQ(box->GetSelectionStart(), 1);
    EXPECT_EQ(box->GetSelectionLength(), 2);
    // Shift+Right shrinks the selection back towards the anchor instead of growing it.
    Keys({"Shift+VKEY_RIGHT"});
    EXPECT_EQ(box->GetSelectionStart(), 2);
    EXPECT_EQ(box->GetSelectionLength(), 1);
    // The anchor is still 3, so Shift+End selects 3 to 6, "def".
    Keys({"Shift+VKEY_END"});
    EXPECT_EQ(box->GetSelectedText(), u"def");
    // What is typed replaces the selection.
    ui.Type(u"Z");
    EXPECT_EQ(Text(), u"abcZ");
    // Shift+Home from the caret at 4 selects the whole text, which Backspace deletes.
    Keys({"Shift+VKEY_HOME", "VKEY_BACK"});
    EXPECT_EQ(Text(), u"");
}

TEST_F(TextBoxTest, WordStepsStopAtWordStarts)
{
    // Two spaces follow "ab": one word step right from 0 passes them and stops at "cd", index 4.
    box->SetText(u"ab  cd ef");
    Keys({"Ctrl+VKEY_RIGHT"});
    EXPECT_EQ(box->GetCaretPosition(), 4);
    // From 7, the start of "ef", a word step left stops at the start of "cd", 4.
    box->SetCaretPosition(7, false);
    Keys({"Ctrl+VKEY_LEFT"});
    EXPECT_EQ(box->GetCaretPosition(), 4);
    // From 4 with Shift held, the step selects up to the next word start 7: "cd ".
    Keys({"Ctrl+Shift+VKEY_RIGHT"});
    EXPECT_EQ(box->GetSelectedText(), u"cd ");
}

TEST_F(TextBoxTest, DoubleClickSelectsTheWordUnderThePointer)
{
    box->SetText(u"abcde fghij");
    // A frame is pumped after the new text before its character rectangles are used for the
    // clicks.
    ui.Pump();
    struct Case
    {
        int32_t index;
        double share;
        std::u16string word;
    };
    // The left half of a word's first letter belongs to that word, not the one before it.
    for (const Case& c : {Case{7, 0.25, u"fghij"}, Case{6, 0.25, u"fghij"}, Case{4, 0.25, u"abcde"},
                          Case{4, 0.75, u"abcde"}, Case{0, 0.25, u"abcde"}})
    {
        // A second of clock time passes before each double click.
        ui.Advance(1000);
        DoubleClick(PointAt(c.index, c.share));
        EXPECT_EQ(std::u16string(box->GetSelectedText().GetData()), c.word) << c.index << " " << c.share;
    }
}

TEST_F(TextBoxTest, ClickPlacesTheCaretAndDraggingSelects)
{
    box->SetText(u"abcdefgh");
    ui.Pump();
    // The left part of "c" at index 2 puts the caret before it, 2; its right part puts it after,
    // 3.
    ui.Click(PointAt(2, 0.25));
    EXPECT_EQ(box->GetCaretPosition(), 2);
    ui.Click(PointAt(2, 0.75));
    EXPECT_EQ(box->GetCaretPosition(), 3);
    ui.Advance(1000);
    // From the left part of index 1 to the left part of index 5 selects 1 to 5: start 1, length 4,
    // with the caret at the drag's end.
    ui.Drag(PointAt(1, 0.25), PointAt(5, 0.25));
    EXPECT_EQ(box->GetSelectionStart(), 1);
    EXPECT_EQ(box->GetSelectionLength(), 4);
    EXPECT_EQ(box->GetCaretPosition(), 5);
    // Past the right end the drag reaches the last character.
    ui.Drag(PointAt(6, 0.25), PointI(ui.OriginOf("box").x + 298, ui.CenterOf("box").y));
    EXPECT_EQ(box->GetSelectedText(), u"gh");
}

TEST_F(TextBoxTest, AClickInACharactersLastPixelColumnPutsTheCaretAfterIt)
{
    // Wide letters, so that each character's last pixel column falls in its right half.
    box->SetText(u"mwMWmw");
    ui.Pump();
    // Counts the clicks that land on the column past a character's rectangle.
    int32_t insideTheEdge = 0;
    for (int32_t index = 0; index < box->GetTextLength(); ++index)
    {
        // The character covers x .. x + width + 1 in the box; its last pixel column ends at that right edge.
        const RectD rect = box->GetCharacterRect(index);
        // For rect.x 10 and width 11.5: right is 22.5, ceil gives 23, the column is 22; 22 is past
        // the midpoint 16.25 and past 10 + 11.5 = 21.5, so it is counted.
        const double right = rect.x + rect.width + 1.0;
        const int32_t column = int32_t(std::ceil(right)) - 1;
        ASSERT_GT(double(column), rect.x + (rect.width + 1.0) * 0.5) << index << ": a wide character";
        // A column past the character's rectangle, which is a pixel narrower than the character.
        if (double(column) > rect.x + rect.width)
            ++insideTheEdge;
        ui.Advance(1000);
        ui.Click(PointI(ui.OriginOf("box").x + column, ui.CenterOf("box").y));
        // A click on the last column puts the caret after that character.
        EXPECT_EQ(box->GetCaretPosition(), index + 1) << index;
    }
    EXPECT_GT(insideTheEdge, 0) << "no click fell past a character's rectangle";
}

// A text set without moving the caret (a validation's rewrite, a caller's) leaves the anchor at the
// caret: Shift+Home and Shift+End select from there, and what is typed replaces only that.
TEST_F(TextBoxTest, ShiftHomeAndShiftEndAfterANewTextSelectFromTheCaret)
{
    RCPtr<Validator> owner(new Validator());
    // The validator turns "300" into "127" when Return validates the text.
    owner->Subscribe(box.Get(), u"NID_TEXTBOX_VALIDATING", 0);
    owner->from = u"300";
    owner->to = u"127";
    box->SetText(u"");
    ui.Type(u"300");
    ui.Key("VKEY_RETURN");
    ASSERT_EQ(Text(), u"127");
    // The rewrite keeps the caret at 3, the end of "127".
    ASSERT_EQ(box->GetCaretPosition(), 3);
    ui.Key("Shift+VKEY_HOME");
    EXPECT_EQ(std::u16string(box->GetSelectedText().GetData()), u"127") << "after the validation's rewrite";
    // Unsubscribing before the loop, so the SetText calls below run with no owner.
    owner->Unsubscribe(RCPtr<LNotificationDistributor>(box.Get()), u"NID_TEXTBOX_VALIDATING");

    struct Case
    {
        const char* key;
        std::u16string selected;
        std::u16string typed;
    };
    // Shift+Home selects 0 to 6, "hello ", and X replaces it to give "Xthere"; Shift+End selects 6
    // to 11, "there", giving "hello X".
    for (const Case& c :
         {Case{"Shift+VKEY_HOME", u"hello ", u"Xthere"}, Case{"Shift+VKEY_END", u"there", u"hello X"}})
    {
        // The caret is put at 6 in "hello world", then a text of the same length is set without
        // moving the caret, which leaves the anchor at 6.
        box->SetText(u"hello world");
        box->SetCaretPosition(6, false);
        box->SetText(u"hello there", false);
        ASSERT_EQ(box->GetCaretPosition(), 6);
        ui.Key(c.key);
        EXPECT_EQ(std::u16string(box->GetSelectedText().GetData()), c.selected) << c.key;
        ui.Type(u"X");
        EXPECT_EQ(Text(), c.typed) << c.key;
    }
}

TEST_F(TextBoxTest, AFlingAlongALongTextRunsToItsEndAndNoFurther)
{
    box->SetDragScroll(true);
    // 120 W's make a text far wider than the 300 pixel box.
    box->SetText(WString(std::u16string(120, u'W').c_str()));
    ui.Pump();
    // How far the text scrolls: its width less the box's.
    const double end = box->GetContentExtent(box.Get()).width;
    ASSERT_GT(end, 500.0) << "the text is much wider than the box";
    const struct
    {
        const char* what;
        double from;
        double speed; // pixels per second, as a fast pan leaves it
        double to;
    } cases[] = {{"towards the end", 0.0, 1500.0, end}, {"back to the start", end, -1500.0, 0.0}};
    for (const auto& c : cases)
    {
        box->SetScrollOffset(PointD(c.from, 0.0));
        ASSERT_EQ(box->GetScrollOffset().x, c.from) << c.what;
        // What the pan's release does with a fast pointer.
        box->StartKineticScroll(0, c.speed, end, 0.0, nullptr);
        // The lowest and highest offsets seen over 60 ticks of 33 ms, about two seconds, show that
        // the fling never leaves 0 to end.
        double lowest = c.from;
        double highest = c.from;
        for (int32_t tick = 0; tick < 60; ++tick)
        {
            ui.Advance(33);
            lowest = std::min(lowest, box->GetScrollOffset().x);
            highest = std::max(highest, box->GetScrollOffset().x);
        }
        // By then the fling has come to rest exactly on the bound it ran towards.
        EXPECT_EQ(box->GetScrollOffset().x, c.to) << c.what;
        EXPECT_GE(lowest, 0.0) << c.what;
        EXPECT_LE(highest, end) << c.what;
        // Stops any motion left before the next case sets its own offset.
        box->StopKineticScroll(0);
    }
}

TEST_F(TextBoxTest, TheMaximumLengthHoldsForTypingPastingAndCutsWholeCharacters)
{
    box->SetMaxLength(5);
    // Typing seven characters past a maximum of 5 keeps the first five.
    ui.Type(u"abcdefg");
    EXPECT_EQ(Text(), u"abcde");
    // Indices 1 through 2, "bc", are selected and replaced by the single "X", leaving four units.
    box->SetSelectionRange(1, 2);
    ui.Type(u"X");
    EXPECT_EQ(Text(), u"aXde");
    // A pair needs room for both its units: never half of it.
    ui.Type(u"\U0001F600");
    // Four units and a pair of two do not fit in 5; at 6 they do.
    EXPECT_EQ(Text(), u"aXde");
    box->SetMaxLength(6);
    ui.Type(u"\U0001F600");
    EXPECT_EQ(Text(), u"aX\U0001F600de");
}

TEST_F(TextBoxTest, SurrogatePairsAreStepppedDeletedAndSelectedWhole)
{
    const std::u16string smile = u"\U0001F600";
    ui.Type(u"a" + smile + u"b");
    // The pair counts as two units, so "a", the pair and "b" give a length of 4.
    EXPECT_EQ(box->GetTextLength(), 4);
    Keys({"VKEY_LEFT"});
    EXPECT_EQ(box->GetCaretPosition(), 3);
    // From 3 a single Left lands at 1, before both units of the pair.
    Keys({"VKEY_LEFT"});
    EXPECT_EQ(box->GetCaretPosition(), 1) << "one step over the pair";
    Keys({"VKEY_RIGHT"});
    EXPECT_EQ(box->GetCaretPosition(), 3);
    // Shift+Left from 3 selects exactly the pair.
    Keys({"Shift+VKEY_LEFT"});
    EXPECT_EQ(box->GetSelectedText(), WString(smile.c_str()));
    // Right moves to 3 and Backspace removes both units of the pair.
    Keys({"VKEY_RIGHT", "VKEY_BACK"});
    EXPECT_EQ(Text(), u"ab");
    ui.Type(smile);
    // Home then Right puts the caret before the pair, and Delete removes both of its units.
    Keys({"VKEY_HOME", "VKEY_RIGHT", "VKEY_DELETE"});
    EXPECT_EQ(Text(), u"ab");
    box->SetText(WString((u"x" + smile).c_str()));
    // Position 2 lies inside the pair; it moves to 1 and the call returns 0.
    EXPECT_EQ(box->SetCaretPosition(2, false), 0);
    EXPECT_EQ(box->GetCaretPosition(), 1) << "a position inside a pair goes to its start";
    // A maximum of 2 would split the pair after unit 2, so the text is cut to "x" alone.
    box->SetMaxLength(2);
    EXPECT_EQ(Text(), u"x") << "the length cut does not keep half a pair";
    EXPECT_EQ(box->GetCaretPosition(), 1);
}

TEST_F(TextBoxTest, AShorterTextKeepsCaretAndSelectionInsideIt)
{
    ui.Type(u"99999");
    box->SetSelection(3, 2, 3);
    // The new text is only 3 long: the caret is clamped to 3 and the selection becomes empty.
    box->SetText(u"240", false);
    EXPECT_EQ(box->GetCaretPosition(), 3);
    EXPECT_EQ(box->GetSelectionLength(), 0);
    // Backspace and typing work at once on the new text.
    Keys({"VKEY_BACK"});
    EXPECT_EQ(Text(), u"24");
    ui.Type(u"7");
    EXPECT_EQ(Text(), u"247");
    // The caret is drawn no further right than the rectangle reported for index 3, the text's end.
    EXPECT_LE(box->GetCaretRect().x, box->GetCharacterRect(3).x);
}

TEST_F(TextBoxTest, ValidationRewritesOrRefusesTheText)
{
    RCPtr<Validator> owner(new Validator());
    owner->Subscribe(box.Get(), u"NID_TEXTBOX_VALIDATING", 0);
    owner->from = u"300";
    owner->to = u"127";
    const auto seen = ui.Record("box", {u"NID_TEXTBOX_TEXT_CHANGE", u"NID_TEXTBOX_VALIDATED"});
    ui.Type(u"300");
    // Cleared after typing so that only Return's notifications are checked.
    seen->Clear();
    ui.Key("VKEY_RETURN");
    EXPECT_EQ(Text(), u"127");
    // The rewritten text is reported as a change first, then as validated.
    EXPECT_EQ(seen->Ids(), (std::vector<std::string>{"NID_TEXTBOX_TEXT_CHANGE", "NID_TEXTBOX_VALIDATED"}));
    // The validated notification's params carry both the final text and the text typed.
    const auto* params =
        dynamic_cast<const LTextValidationParams*>(seen->GetEntries().back().parameter.Get());
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->mText, u"127");
    EXPECT_EQ(params->mInitialText, u"300");
    // Typing goes on at the end of the rewritten text.
    ui.Type(u"0");
    EXPECT_EQ(Text(), u"1270");

    // While the owner refuses, the key is used up, a click elsewhere cannot take the focus, and
    // nothing is validated.
    owner->refuse = true;
    seen->Clear();
    EXPECT_EQ(box->OnKeyHook(LKeyParam::Create(0x200D0000u, 0, 0, 1)), 0) << "a refused Enter is used up";
    ui.Click("other");
    EXPECT_TRUE(box->HasFocus()) << "a refused text keeps the focus";
    EXPECT_EQ(seen->Count("NID_TEXTBOX_VALIDATED"), 0u);
    owner->refuse = false;
    // Once the owner accepts again, the same click moves the focus.
    ui.Click("other");
    EXPECT_TRUE(ui.Find("other")->HasFocus());
    owner->Unsubscribe(RCPtr<LNotificationDistributor>(box.Get()), u"NID_TEXTBOX_VALIDATING");
}

TEST_F(TextBoxTest, SettingTheSameTextChangesNothing)
{
    box->SetText(u"same");
    box->SetSelectionRange(0, 1);
    const auto changes = ui.Record("box", {u"NID_TEXTBOX_TEXT_CHANGE"});
    // The same text returns 1, keeps the selection of indices 0 through 1 and sends no change; a
    // new text returns 0, clears the selection and sends one change.
    EXPECT_EQ(box->SetText(u"same", false), 1);
    EXPECT_EQ(box->GetSelectionLength(), 2);
    EXPECT_EQ(box->SetText(u"new", false), 0);
    EXPECT_EQ(box->GetSelectionLength(), 0);
    EXPECT_EQ(changes->Count("NID_TEXTBOX_TEXT_CHANGE"), 1u);
}

TEST_F(TextBoxTest, FilterLetsThroughOnlyItsCharactersOrKeepsThemOut)
{
    // true lets only the listed characters in, so "1a2-3" gives "123"; false keeps them out, so of
    // "xyx" only "y" goes in.
    box->SetCharacterFilter(u"0123456789", true);
    ui.Type(u"1a2-3");
    EXPECT_EQ(Text(), u"123");
    box->SetCharacterFilter(u"x", false);
    ui.Type(u"xyx");
    EXPECT_EQ(Text(), u"123y");
}

TEST_F(TextBoxTest, CaretBlinksWhileFocusedAndFollowsTheLookColour)
{
    ui.Type(u"ab");
    ui.Key("VKEY_HOME");
    // The caret shows right after Home, is hidden 500 ms later and shows again 300 ms after that.
    EXPECT_TRUE(box->IsCaretVisible());
    ui.Advance(500);
    EXPECT_FALSE(box->IsCaretVisible());
    ui.Advance(300);
    EXPECT_TRUE(box->IsCaretVisible());
    // White over dark looks, black over light ones; the average 129 counts as light.
    EXPECT_EQ(LTextBox::CaretColorFor(0xFF3050A0u), 0xFFFFFFFFu);
    // The grey with components of 128 averages below 129, so it counts as dark and gets a white
    // caret.
    EXPECT_EQ(LTextBox::CaretColorFor(0xFF808080u), 0xFFFFFFFFu);
    EXPECT_EQ(LTextBox::CaretColorFor(0xFF818181u), 0xFF000000u);
    EXPECT_EQ(LTextBox::CaretColorFor(0xFFF0F0F0u), 0xFF000000u);
    const RectD caret = box->GetCaretRect();
    // The sampled pixel is at the caret's left edge and half its height, in window coordinates.
    const int32_t x = ui.OriginOf("box").x + int32_t(caret.x);
    const int32_t y = ui.OriginOf("box").y + int32_t(caret.y + caret.height / 2);
    EXPECT_EQ(ui.Pixel(x, y), 0xFFFFFFFFu) << "the caret over the focused look";
    ui.Click("other");
    ui.Pump();
    // Once the focus has gone, that pixel shows the box's plain look 0 instead of the white caret.
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(x, y)), 0) << "no caret without the focus";
}

TEST_F(TextBoxTest, LooksShowFocusSelectionAndTheHint)
{
    // One pixel inside the box's top left corner shows the box's look rather than its text.
    const PointI corner(ui.OriginOf("box").x + 1, ui.OriginOf("box").y + 1);
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(corner.x, corner.y)), 4) << "focused and hovered";
    ui.Type(u"abcdef");
    box->SetSelectionRange(1, 3);
    // The pointer moves to 5,150, outside every box, so the corner drops from look 4 to the
    // focused look 3.
    ui.MoveTo(PointI(5, 150));
    const RectD selection = box->GetRangeRect(1, 3);
    // A point inside the selection's rectangle, one pixel in from its left and two above its
    // bottom.
    const PointI inside(ui.OriginOf("box").x + int32_t(selection.x + 1),
                        ui.OriginOf("box").y + int32_t(selection.y + selection.height) - 2);
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(inside.x, inside.y)), 10) << "the selection over the focused look";
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(corner.x, corner.y)), 3);

    const RCPtr<LTextBox> hinted = ui.FindAs<LTextBox>("hinted");
    EXPECT_EQ(hinted->GetHintText(), u"Type here");
    EXPECT_TRUE(hinted->GetText().IsEmpty()) << "the label is the hint, not the text";
    const PointI hint(ui.OriginOf("hinted").x + 8, ui.CenterOf("hinted").y);
    const PointI edge(ui.OriginOf("hinted").x + 1, ui.OriginOf("hinted").y + 1);
    ui.Pump();
    // The hint look 9 covers the empty text area of the unfocused box.
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(edge.x + 4, edge.y + 2)), 9) << "the hint look over the text area";
    ui.Click("hinted");
    ui.MoveTo(PointI(5, 150));
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(edge.x + 4, edge.y + 2)), 3);
    ui.Click("other");
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(edge.x + 4, edge.y + 2)), 9) << "empty and left: the hint again";
    (void)hint;
    hinted->SetEnabled(false);
    ui.Pump();
    // The disabled look 6 at the box's edge.
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(edge.x, edge.y)), 6);
}

TEST_F(TextBoxTest, EditCommandsNeedASelectionOrATextOnTheClipboard)
{
    ui.Type(u"abcdef");
    // With nothing selected and an empty clipboard, none of the first three operations can run,
    // and a copy fails.
    for (int32_t operation : {0, 1, 2})
        EXPECT_FALSE(box->CanPerformEdit(operation)) << operation;
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditCopy), E_FAIL);
    // Indices 1 through 2, "bc", are copied and then cut.
    box->SetSelectionRange(1, 2);
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditCopy), S_OK);
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditCut), S_OK);
    EXPECT_EQ(Text(), u"adef");
    EXPECT_TRUE(box->CanPerformEdit(LClipboard::kEditPaste));
    // A paste at the end appends "bc", leaving the caret after it at 6.
    Keys({"VKEY_END"});
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditPaste), S_OK);
    EXPECT_EQ(Text(), u"adefbc");
    EXPECT_EQ(box->GetCaretPosition(), 6);
    // Index 0, "a", is selected, so the paste replaces it and the caret lands after "bc", at 2.
    box->SetSelectionRange(0, 0);
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditPaste), S_OK);
    EXPECT_EQ(Text(), u"bcdefbc");
    EXPECT_EQ(box->GetCaretPosition(), 2);
    // 0 to -1 selects the whole text for the delete.
    box->SetSelectionRange(0, -1);
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditDelete), S_OK);
    EXPECT_EQ(Text(), u"");
    // An operation number that is not an edit operation fails.
    EXPECT_EQ(box->PerformEdit(7), E_FAIL);

    // The maximum length decides whether a paste fits.
    box->SetMaxLength(3);
    box->SetText(u"xyz");
    // Indices 0 through 2 copy all of "xyz", which fits a maximum of 3.
    box->SetSelectionRange(0, 2);
    box->PerformEdit(LClipboard::kEditCopy);
    box->SetText(u"");
    EXPECT_TRUE(box->CanPerformEdit(LClipboard::kEditPaste));
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditPaste), S_OK);
    EXPECT_EQ(Text(), u"xyz");
    box->SetMaxLength(0);
    box->SetText(u"abcd");
    // With no limit "abcd" is copied; under a maximum of 3 its paste is refused whole rather than
    // cut short.
    box->SetSelectionRange(0, -1);
    box->PerformEdit(LClipboard::kEditCopy);
    box->SetMaxLength(3);
    box->SetText(u"");
    EXPECT_FALSE(box->CanPerformEdit(LClipboard::kEditPaste));
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditPaste), E_FAIL);
    box->SetMaxLength(0);
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditPaste), S_OK);
    EXPECT_EQ(Text(), u"abcd");
}

TEST_F(TextBoxTest, CopiesReachTheSystemClipboardAndItsTextIsPasted)
{
    ui.Type(u"caf\u00E9 \U0001F600");
    box->SetSelectionRange(0, -1);
    ASSERT_EQ(box->PerformEdit(LClipboard::kEditCopy), S_OK);
    // The store holds the copied text as UTF-8 bytes.
    EXPECT_EQ(clipboardStore->GetStoredText(), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    // Text another program put there is pasted as typed, filter or not.
    clipboardStore->PutForeign("12\xC3\xA9");
    GetClipboard()->OnClipboardLost();
    box->SetCharacterFilter(u"0123456789", true);
    box->SetText(u"");
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditPaste), S_OK);
    EXPECT_EQ(Text(), u"12\u00E9");
    // Something that is not text is nothing to paste.
    clipboardStore->PutForeign("", false);
    GetClipboard()->OnClipboardLost();
    EXPECT_FALSE(box->CanPerformEdit(LClipboard::kEditPaste));
    EXPECT_EQ(box->PerformEdit(LClipboard::kEditPaste), E_FAIL);
    EXPECT_EQ(Text(), u"12\u00E9");
}

TEST_F(TextBoxTest, TheContextMenuOffersTheFourEditCommandsEnabledAsTheyCanRun)
{
    const RCPtr<IMenuDescription>& menu = box->GetContextMenu();
    ASSERT_TRUE(menu);
    // Four items in the order cut, copy, paste, delete.
    ASSERT_EQ(menu->GetItemCount(), 4u);
    const char16_t* ids[] = {u"NID_EDIT_CUT_REQ", u"NID_EDIT_COPY_REQ", u"NID_EDIT_PASTE_REQ",
                             u"NID_EDIT_DELETE_REQ"};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(menu->GetNotificationId(i), ids[i]);
    ui.Type(u"abc");
    // state starts at -1 so the test sees it written; the call returns 0 for the box's own
    // commands and 1 for other ids.
    int32_t state = -1;
    EXPECT_EQ(box->IsCommandEnabled(menu.Get(), 0, u"NID_EDIT_CUT_REQ", state), 0);
    EXPECT_EQ(state, 0);
    // Index 0 is selected now, so cut becomes possible and state is 1.
    box->SetSelectionRange(0, 0);
    EXPECT_EQ(box->IsCommandEnabled(menu.Get(), 0, u"NID_EDIT_CUT_REQ", state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(box->IsCommandEnabled(menu.Get(), 0, u"NID_OTHER", state), 1);
    // The same answer in the menu's own item state, which the popup menu offers before it shows.
    LMenuItemState item;
    // UpdateMenuItem gives the same answer for paste: disabled until a copy puts text on the
    // clipboard.
    EXPECT_EQ(box->UpdateMenuItem(u"NID_EDIT_PASTE_REQ", item), 0);
    EXPECT_EQ(item.enabled, 0) << "nothing on the clipboard yet";
    box->PerformEdit(LClipboard::kEditCopy);
    EXPECT_EQ(box->UpdateMenuItem(u"NID_EDIT_PASTE_REQ", item), 0);
    EXPECT_EQ(item.enabled, 1);
    EXPECT_EQ(box->UpdateMenuItem(u"NID_OTHER", item), 1);
}

TEST(TextBoxContextMenu, ARightClickPopsUpTheEditCommandsWithTheApplicationsLabels)
{
    UiFixture ui;
    // Test.Popup stands for the context menu and records the menu descriptor it was asked to show.
    ui.AddClass(u"Test.Popup", &CreateFrameworkControl<RecordingPopup>);
    ui.SetWindowSize(320, 160);
    // contextMenu is declared beside mainControl, yet after the right click it is found as
    // "box/contextMenu".
    const std::string skin = UiSkinDocument(
        "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"320\" YSizeAbs=\"160\">"
        "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
        UiSubControl("Framework.TextBox", "box", 10, 10, 300, 24, "Fixture.Button") +
        "</SubControl><SubControl Class=\"Test.Popup\" Name=\"contextMenu\" XSizeAbs=\"10\" "
        "YSizeAbs=\"10\"/>");
    ASSERT_TRUE(ui.Start(skin, kStrings));
    ui.Click("box", 4);
    const RCPtr<RecordingPopup> popup = ui.FindAs<RecordingPopup>("box/contextMenu");
    ASSERT_TRUE(popup && popup->shown);
    const auto* menu = dynamic_cast<const LMenuDescriptor*>(popup->shown.Get());
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> labels;
    for (uint32_t i = 0; i < menu->GetItemCount(); ++i)
        labels.push_back(menu->GetItem(i)->mLabel.ToUTF8().GetData());
    // The application's own word where it has one, the English word where neither table has it.
    EXPECT_EQ(labels, (std::vector<std::string>{"Cut", "Copy it", "Paste", "Delete"}));
}

// The edit menu as the editor has it: a real popup, the four commands bound to keys in the
// application's table, two boxes.
class TextBoxEditMenuTest : public UiTest
{
protected:
    Platform::MemoryClipboardStore* clipboardStore = nullptr;

    void SetUp() override
    {
        ui.SetWindowSize(320, 200);
        const std::string skin = MenuSkinDocument(
            "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"320\" YSizeAbs=\"200\">"
            "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
            UiSubControl("Framework.TextBox", "box", 10, 10, 300, 24, "Fixture.Button") +
            UiSubControl("Framework.TextBox", "other", 10, 50, 300, 24, "Fixture.Button") + "</SubControl>" +
            PopupMenuSubControl("contextMenu", 140, true));
        // Binds each edit notification to a key in the application's table; Ctrl+V pastes below.
        const std::string strings =
            UiStringsDocument(UiStringTable("|UiFixture", {{"GHK.NID_EDIT_CUT_REQ", "Ctrl+VKEY_X"},
                                                           {"GHK.NID_EDIT_COPY_REQ", "Ctrl+VKEY_C"},
                                                           {"GHK.NID_EDIT_PASTE_REQ", "Ctrl+VKEY_V"},
                                                           {"GHK.NID_EDIT_DELETE_REQ", "VKEY_DELETE"}}));
        ASSERT_TRUE(ui.Start(skin, strings));
        clipboardStore = InstallMemoryClipboard();
        box = ui.FindAs<LTextBox>("box");
        other = ui.FindAs<LTextBox>("other");
        ASSERT_TRUE(box && other);
    }

    // Right click on the box, then a click on the menu's row of the command.
    void Choose(const std::string& boxName, uint32_t item)
    {
        ui.Click(boxName, 4);
        const std::string popup = boxName + "/contextMenu";
        ASSERT_TRUE(ui.FindAs<LPopupMenu>(popup)) << "no menu on " << boxName;
        // MenuRowPath gives the path of the menu row for the item's index, and the click on it
        // chooses the command.
        ui.Click(MenuRowPath(ui, popup, item));
        // The chosen command runs at this pump.
        ui.Pump();
    }

    RCPtr<LTextBox> box;
    RCPtr<LTextBox> other;
};

// A chosen command goes the way of its key: to the clipboard service, which runs it at the next pump on
// the focused box, once.
TEST_F(TextBoxEditMenuTest, AChosenCommandRunsAtTheNextPumpLikeItsKey)
{
    ui.Click("box");
    ui.Type(u"abcdef");
    box->SetSelectionRange(1, 2);
    // Delivered directly, the cut request leaves the text untouched until the pump.
    DeliverNotification(RCPtr<LNotificationReceiver>(box.Get()), u"NID_EDIT_CUT_REQ", nullptr);
    EXPECT_EQ(std::u16string(box->GetText().GetData()), u"abcdef") << "not at once";
    ui.Pump();
    EXPECT_EQ(std::u16string(box->GetText().GetData()), u"adef");
    EXPECT_EQ(clipboardStore->GetStoredText(), "bc");
    ui.Key("VKEY_HOME");
    // Ctrl+V at Home puts "bc" in front, once, after the pump.
    ui.Key("Ctrl+VKEY_V");
    ui.Pump();
    EXPECT_EQ(std::u16string(box->GetText().GetData()), u"bcadef") << "the key pastes once";
    // Indices 2 through 3, "ad", are selected; item 1 is copy, and the clipboard keeps "bc" until
    // the pump.
    box->SetSelectionRange(2, 3);
    ui.Click("box", 4);
    ui.Click(MenuRowPath(ui, "box/contextMenu", 1));
    EXPECT_EQ(clipboardStore->GetStoredText(), "bc") << "the copy waits for the pump";
    ui.Pump();
    EXPECT_EQ(clipboardStore->GetStoredText(), "ad");
}

TEST_F(TextBoxEditMenuTest, TheMenusCommandsEditTheBoxThatWasRightClicked)
{
    // The box holds a selection of "bc" while the other box has the focus and a selection of its
    // own.
    box->SetText(u"abcdef");
    box->SetSelectionRange(1, 2);
    ui.Click("other");
    other->SetText(u"123");
    other->SetSelectionRange(0, 1);
    ASSERT_TRUE(other->HasFocus());
    Choose("box", 1);
    EXPECT_EQ(clipboardStore->GetStoredText(), "bc") << "copy";
    Choose("box", 0);
    EXPECT_EQ(std::u16string(box->GetText().GetData()), u"adef") << "cut";
    EXPECT_EQ(std::u16string(other->GetText().GetData()), u"123");
    // Index 0 is selected, so pasting "bc" replaces "a".
    box->SetSelectionRange(0, 0);
    Choose("box", 2);
    EXPECT_EQ(std::u16string(box->GetText().GetData()), u"bcdef") << "paste";
    // Indices 0 through 1, "bc", are deleted, leaving "def".
    box->SetSelectionRange(0, 1);
    Choose("box", 3);
    EXPECT_EQ(std::u16string(box->GetText().GetData()), u"def") << "delete";
}

// The right-clicked box and the focused box differ when the focused box's owner refuses its text, for then
// the focus stays where it was. A chosen command edits the focused box, so the menu's items show what that
// box can do. One box of the two can run every command, the other none.
struct MenuTargetCase
{
    const char* name;
    bool ownerRefuses;
    bool rightClickedCanEdit;
};

// gtest prints the case's name in failure messages instead of its bytes.
void PrintTo(const MenuTargetCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextBoxMenuTargetTest : public TextBoxEditMenuTest, public ::testing::WithParamInterface<MenuTargetCase>
{
protected:
    // A selection to cut, copy or delete, and room for the clipboard's text.
    static void MakeAble(LTextBox& textBox)
    {
        textBox.SetText(u"123");
        // Indices 0 through 1, "12", which a cut removes to leave "3" and put "12" on the
        // clipboard.
        textBox.SetSelectionRange(0, 1);
    }
    // No selection, and full at its maximum length, so that nothing can be pasted either.
    static void MakeUnable(LTextBox& textBox)
    {
        textBox.SetText(u"abcdef");
        // Six characters at a maximum of six: "xy" cannot be pasted.
        textBox.SetMaxLength(6);
    }
};

TEST_P(TextBoxMenuTargetTest, TheMenuShowsAndEditsTheBoxThatHasTheFocus)
{
    const MenuTargetCase& c = GetParam();
    RCPtr<Validator> owner(new Validator());
    // The owner on the other box refuses its text or not, as the case says.
    owner->Subscribe(other.Get(), u"NID_TEXTBOX_VALIDATING", 0);
    ui.Click("other");
    ASSERT_TRUE(other->HasFocus());
    owner->refuse = c.ownerRefuses;
    MakeAble(c.rightClickedCanEdit ? *box : *other);
    MakeUnable(c.rightClickedCanEdit ? *other : *box);
    // "xy" is planted on the clipboard so that paste has something, and an untouched clipboard can
    // be told apart from a cut.
    clipboardStore->PutForeign("xy");
    GetClipboard()->OnClipboardLost();

    ui.Click("box", 4);
    // A refused text keeps the focus on the other box, which then becomes the target; otherwise
    // the right-clicked box is.
    const RCPtr<LTextBox> target = c.ownerRefuses ? other : box;
    const RCPtr<LTextBox> bystander = c.ownerRefuses ? box : other;
    // The target can edit when exactly one of the two flags holds: a refused owner makes the other
    // box the target, which can edit only if the right-clicked one cannot.
    const bool targetCanEdit = c.ownerRefuses != c.rightClickedCanEdit;
    EXPECT_EQ(other->HasFocus(), c.ownerRefuses) << "a refused text keeps the focus, else the menu takes it";
    const RCPtr<LPopupMenu> popup = ui.FindAs<LPopupMenu>("box/contextMenu");
    ASSERT_TRUE(popup && popup->GetMenuDescriptor());
    for (uint32_t item = 0; item < 4; ++item)
    {
        const RCPtr<LControl> row = ui.Find(MenuRowPath(ui, "box/contextMenu", item));
        ASSERT_TRUE(row) << "row " << item;
        EXPECT_EQ(row->IsEnabled(), targetCanEdit) << "row " << item;
        // The box's own item-state answer agrees with what the popup shows.
        LMenuItemState state;
        EXPECT_EQ(box->UpdateMenuItem(popup->GetMenuDescriptor()->GetItem(item)->mNotificationId, state), 0);
        EXPECT_EQ(state.enabled != 0, targetCanEdit) << "item " << item;
    }

    const std::u16string targetText(target->GetText().GetData());
    const std::u16string bystanderText(bystander->GetText().GetData());
    // Item 0 is cut: an able target goes from "123" to "3" and the clipboard holds "12"; otherwise
    // "xy" stays.
    ui.Click(MenuRowPath(ui, "box/contextMenu", 0));
    ui.Pump();
    EXPECT_EQ(std::u16string(bystander->GetText().GetData()), bystanderText);
    if (targetCanEdit)
    {
        EXPECT_EQ(std::u16string(target->GetText().GetData()), u"3");
        EXPECT_EQ(clipboardStore->GetStoredText(), "12");
    }
    else
    {
        EXPECT_EQ(std::u16string(target->GetText().GetData()), targetText);
        EXPECT_EQ(clipboardStore->GetStoredText(), "xy");
    }
    owner->Unsubscribe(RCPtr<LNotificationDistributor>(other.Get()), u"NID_TEXTBOX_VALIDATING");
}

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(FocusKeptOrTaken, TextBoxMenuTargetTest,
                         ::testing::Values(MenuTargetCase{"KeptFocusedCanEdit", true, false},
                                           MenuTargetCase{"KeptRightClickedCanEdit", true, true},
                                           MenuTargetCase{"TakenFocusedCanEdit", false, false},
                                           MenuTargetCase{"TakenRightClickedCanEdit", false, true}),
                         [](const ::testing::TestParamInfo<MenuTargetCase>& info)
                         { return std::string(info.param.name); });

TEST(TextCharacters, SpaceAndPrintableAreDecidedByUnicode)
{
    // Tab and wide Unicode spaces such as the no-break space count as spaces; the zero-width space
    // does not.
    for (char16_t c : {u' ', u'\t', u'\u00A0', u'\u2003', u'\u3000'})
        EXPECT_TRUE(IsTextSpace(c)) << int(c);
    for (char16_t c : {u'a', u'\u00E9', u'_', u'\u200B'})
        EXPECT_FALSE(IsTextSpace(c)) << int(c);
    // A lone high surrogate unit counts as printable.
    for (char16_t c : {u'a', u'\u00E9', u'\u00A0', u'\u4E2D', char16_t(0xD83D)})
        EXPECT_TRUE(IsTextPrintable(c)) << int(c);
    // Controls, the line separator and U+FFFF are not printable.
    for (char16_t c : {u'\0', u'\n', u'\u007F', u'\u0085', u'\u2028', u'\uFFFF'})
        EXPECT_FALSE(IsTextPrintable(c)) << int(c);
}

} // namespace
} // namespace OrbTest

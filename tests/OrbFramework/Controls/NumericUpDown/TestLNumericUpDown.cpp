// The numeric field as the editor's panels use it: typed, pasted and stepped values, the owner's part
// in validation, and a value that is always exactly the number the field shows.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "Support/UiFixture/UiStandIns.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/Control/LValueParam.h"
#include "OrbFramework/Controls/NumericUpDown/LNumericUpDown.h"

#include <gmock/gmock.h>

#include <cmath>

namespace OrbTest
{
namespace
{

using namespace Orb;

// A field that keeps what its Initialize answered.
class RecordingField : public LNumericUpDown
{
public:
    RecordingField(LControl* parent, const WString& name) : LNumericUpDown(parent, name) {}
    // Returns the base Initialize answer unchanged while keeping a copy, so a test can read after
    // Start what the skin's contents made Initialize answer.
    int32_t Initialize() override { return initialized = LNumericUpDown::Initialize(); }
    // Starts at 1, which is neither S_OK nor E_FAIL, so a field whose Initialize never ran fails
    // both expectations in the partial-field test.
    int32_t initialized = 1;
};

// A field as the editor's skins make it, with the unbound zero-size slider inside.
std::string Field(const std::string& name, int y, bool complete = true)
{
    // The text box is always present; with complete false the two buttons are left out, which is
    // how the "partial" field gets a skin without them.
    std::string parts = UiSubControl("Framework.TextBox", "textBox", 0, 0, 80, 24, "Fixture.Button");
    if (complete)
        parts += UiSubControl("Framework.Button", "buttonUp", 80, 0, 20, 12, "Fixture.Button") +
                 UiSubControl("Framework.Button", "buttonDown", 80, 12, 20, 12, "Fixture.Button");
    // The slider and its thumbs are all zero size, so nothing of them shows and the buttons and
    // text box alone take the clicks.
    parts += UiSubControl("Framework.Slider", "slider1", 0, 0, 0, 0, "Fixture.Channel",
                          UiSubControl("Framework.Button", "thumbStart", 0, 0, 0, 0, "Fixture.Button") +
                              UiSubControl("Framework.Button", "thumbEnd", 0, 0, 0, 0, "Fixture.Button"));
    // The class name is the one SetUp registers for RecordingField, so every field built here
    // records its Initialize answer.
    return UiSubControl("Test.NumericUpDown", name, 10, y, 100, 24, "Fixture.Panel", parts);
}

// Three fields at y 10, 40 and 70, the last without buttons, plus a plain text box "source" that
// the paste tests copy from.
const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"240\" YSizeAbs=\"140\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    Field("note", 10) + Field("tempo", 40) + Field("partial", 70, false) +
    UiSubControl("Framework.TextBox", "source", 120, 10, 100, 24, "Fixture.Button") + "</SubControl>");

class NumericUpDownTest : public UiTest
{
protected:
    // Not owned: the store belongs to the clipboard that the unique_ptr is moved into.
    Platform::MemoryClipboardStore* clipboardStore = nullptr;

    void SetUp() override
    {
        ui.SetWindowSize(240, 140);
        // The program's own clipboard in memory, so that the test sees exactly what goes in and out.
        auto store = std::make_unique<Platform::MemoryClipboardStore>();
        // Taken before the move below, because after it the unique_ptr no longer holds the store.
        clipboardStore = store.get();
        const RCPtr<LClipboard> clipboard =
            LClipboard::Create(std::make_unique<Platform::Clipboard>(std::move(store)));
        clipboard->Initialize();
        SetClipboard(clipboard);
        // The skin names Test.NumericUpDown, so the class is added before Start reads it.
        ui.AddClass(u"Test.NumericUpDown", &CreateFrameworkControl<RecordingField>);
        ASSERT_TRUE(ui.Start(kSkin));
        // From here clipboardStore is whatever InstallMemoryClipboard answers after Start, not the
        // store made above.
        clipboardStore = InstallMemoryClipboard();
        note = ui.FindAs<LNumericUpDown>("note");
        ASSERT_TRUE(note && note->GetTextBox());
        // Every test starts with note on the range 0..127, the range the first case table clamps
        // to.
        ASSERT_EQ(note->SetValueRange(0, 127, 0), S_OK);
    }

    // Reads the text box rather than the value, so a test can compare what is displayed with what
    // GetValue stores.
    std::u16string Shown(const char* field = "note")
    {
        return std::u16string(ui.FindAs<LNumericUpDown>(field)->GetTextBox()->GetText().GetData());
    }
    // Clicks into the field's text, clears it, types and presses Enter.
    void Enter(const std::u16string& typed, const char* field = "note")
    {
        // End then Shift+Home selects the whole text and Back deletes it, so the typed text
        // replaces the old one instead of joining it; an empty typed text leaves the box empty for
        // Enter.
        ui.Click(std::string(field) + "/textBox");
        ui.Key("VKEY_END");
        ui.Key("Shift+VKEY_HOME");
        ui.Key("VKEY_BACK");
        ui.Type(typed);
        ui.Key("VKEY_RETURN");
    }

    RCPtr<LNumericUpDown> note;
};

TEST_F(NumericUpDownTest, TypedNumbersAreClampedAndShownAsStored)
{
    struct Case
    {
        double before;
        std::u16string typed;
        std::u16string shown;
        double value;
    };
    // From 10, "300" clamps to 127; from 42, "0042" is the same value, so the text is left as
    // typed, while from 10 it is rewritten as "42"; an empty entry puts back 5.
    for (const Case& c :
         {Case{10, u"300", u"127", 127}, Case{42, u"0042", u"0042", 42}, Case{10, u"0042", u"42", 42},
          Case{127, u"500", u"127", 127}, Case{5, u"0", u"0", 0}, Case{5, u"", u"5", 5}})
    {
        note->SetFieldValue(c.before);
        // Recording starts after SetFieldValue, so only what Enter causes is counted.
        const auto changes = ui.Record("note", {u"NID_VALUE_CHANGE"});
        Enter(c.typed);
        EXPECT_EQ(Shown(), c.shown) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(note->GetValue(), c.value);
        // Exactly one change notification when the value moves: from 127, "500" clamps back to 127
        // and sends none.
        EXPECT_EQ(changes->Count("NID_VALUE_CHANGE"), c.before == c.value ? 0u : 1u);
    }
}

TEST_F(NumericUpDownTest, MinusSignsAndPointsOutOfPlaceTurnBackIntoTheValue)
{
    // A negative low end is what puts the minus sign among the filter characters checked next.
    note->SetValueRange(-10, 10, 0);
    note->SetFieldValue(3);
    EXPECT_EQ(note->GetTextBox()->GetFilterCharacters(), u"0123456789-");
    // None of these reads as a number, so each entry turns back into the stored 3.
    for (const char16_t* typed : {u"5-", u"-", u"--"})
    {
        Enter(typed);
        EXPECT_EQ(Shown(), u"3") << std::string(typed, typed + 2);
        EXPECT_EQ(note->GetValue(), 3.0);
    }
    // A minus sign at the start is in place and is kept.
    Enter(u"-7");
    EXPECT_EQ(Shown(), u"-7");
    EXPECT_EQ(note->GetValue(), -7.0);
}

TEST_F(NumericUpDownTest, APastedDecimalIsStoredAsTheFieldShowsIt)
{
    const RCPtr<LTextBox> source = ui.FindAs<LTextBox>("source");
    const RCPtr<LTextBox> box = note->GetTextBox();
    for (const char16_t* pasted : {u"4.7", u"1.2.3", u"12ab"})
    {
        // Each pasted case starts from 10, so every one of them makes a change.
        note->SetFieldValue(10);
        source->SetText(pasted);
        // 0 to -1 selects the whole text, so the copy takes all of it.
        source->SetSelectionRange(0, -1);
        ASSERT_EQ(source->PerformEdit(LClipboard::kEditCopy), S_OK);
        ui.Click("note/textBox");
        // The whole box is selected before the paste so the pasted text replaces the old one.
        box->SetSelectionRange(0, -1);
        ASSERT_EQ(box->PerformEdit(LClipboard::kEditPaste), S_OK);
        // Recording starts after the paste, so only what Enter commits is counted.
        const auto changes = ui.Record("note", {u"NID_VALUE_CHANGE"});
        ui.Key("VKEY_RETURN");
        // What the field shows, what it stores and what it told its owner are one number.
        const double shown =
            std::u16string(box->GetText().GetData()) == u"5" ? 5.0 : box->GetText().ToFloat();
        EXPECT_EQ(note->GetValue(), shown) << std::string(pasted, pasted + 3);
        // The stored value is always whole: a pasted 4.7 is never kept as 4.7.
        EXPECT_EQ(note->GetValue(), std::trunc(note->GetValue()));
        // Every change notification carries the very number the box shows.
        for (const auto& entry : changes->GetEntries())
            EXPECT_EQ(dynamic_cast<const LValueParam*>(entry.parameter.Get())->GetValue(), shown);
    }
    // After the last case, "12ab", the field shows 12: the reading stops at the first letter.
    EXPECT_EQ(Shown(), u"12");
    note->SetText(u"12ab");
    EXPECT_EQ(note->GetValue(), 12.0);
}

// Pasted or set, a text is read as a decimal number only: no hexadecimal, no infinity, no "not a number".
TEST_F(NumericUpDownTest, OnlyADecimalNumberIsReadFromAPastedOrSetText)
{
    struct Case
    {
        std::u16string text;
        double pasted; // the value after the pasted text is entered, from 50
        double set;    // the value after SetText, from 50
    };
    const RCPtr<LTextBox> source = ui.FindAs<LTextBox>("source");
    const RCPtr<LTextBox> box = note->GetTextBox();
    // From 50: "0x10", "inf" and "nan" all read as 0, " 12abc" as 12, "1e2" as 100 and "1e" as 1;
    // an empty entry puts back 50, but SetText with an empty text gives 0.
    for (const Case& c :
         {Case{u"0x10", 0, 0}, Case{u"inf", 0, 0}, Case{u"nan", 0, 0}, Case{u" 12abc", 12, 12},
          Case{u"1e2", 100, 100}, Case{u"1e", 1, 1}, Case{u"", 50, 0}})
    {
        const std::string what(c.text.begin(), c.text.end());
        note->SetFieldValue(50);
        // Cleared first so that the empty case enters an empty box.
        box->SetText(u"");
        if (!c.text.empty())
        {
            source->SetText(WString(c.text.c_str()));
            source->SetSelectionRange(0, -1);
            ASSERT_EQ(source->PerformEdit(LClipboard::kEditCopy), S_OK) << what;
            ui.Click("note/textBox");
            box->SetSelectionRange(0, -1);
            ASSERT_EQ(box->PerformEdit(LClipboard::kEditPaste), S_OK) << what;
            // The paste keeps the text exactly as copied, letters and all, so Enter reads the
            // case's own text.
            ASSERT_EQ(std::u16string(box->GetText().GetData()), c.text) << what;
        }
        else
        {
            ui.Click("note/textBox");
        }
        ui.Key("VKEY_RETURN");
        EXPECT_EQ(note->GetValue(), c.pasted) << what;
        // After Enter the shown text is always the whole-number form of the stored value.
        EXPECT_EQ(Shown(), WString::Format(u"%d", int(c.pasted)).GetData()) << what;

        // Reset to 50 so that the SetText column starts from the same value as the pasted one.
        note->SetFieldValue(50);
        EXPECT_EQ(note->SetText(WString(c.text.c_str())), S_OK) << what;
        EXPECT_EQ(note->GetValue(), c.set) << what;
    }
}

TEST_F(NumericUpDownTest, EveryWholeValueOfTheEditorsRangesSurvivesTheRoundTrip)
{
    struct Range
    {
        double low;
        double high;
    };
    for (const Range& r : {Range{0, 127}, Range{30, 240}, Range{20, 300}, Range{1, 16}, Range{-10, 10}})
    {
        ASSERT_EQ(note->SetValueRange(r.low, r.high, 0), S_OK);
        // Adding 1.0 to whole numbers in these ranges is exact, so every integer from low to high
        // is visited, 128 of them for 0..127.
        for (double v = r.low; v <= r.high; v += 1.0)
        {
            note->SetFieldValue(v);
            // The editor stores the value cut toward zero: that must be the shown number itself.
            ASSERT_EQ(std::trunc(note->GetValue()), v) << r.low << ".." << r.high;
            ASSERT_NEAR(note->GetValue(), v, 1e-9);
            ASSERT_EQ(note->GetFieldValue(), v);
            ASSERT_EQ(note->FormatValue(), WString::Format(u"%d", int(v)));
        }
    }
}

TEST_F(NumericUpDownTest, ButtonsAndArrowKeysStepByOneWithinTheRange)
{
    note->SetFieldValue(126);
    const auto changes = ui.Record("note", {u"NID_VALUE_CHANGE"});
    // Held for a second so that repeats would fire; at 127 they clamp and change nothing.
    ui.Press("note/buttonUp");
    ui.Advance(1000);
    ui.Release("note/buttonUp");
    EXPECT_EQ(note->GetValue(), 127.0);
    EXPECT_EQ(changes->Count("NID_VALUE_CHANGE"), 1u) << "repeats at the maximum change nothing";
    EXPECT_EQ(Shown(), u"127");
    ui.Click("note/buttonDown");
    EXPECT_EQ(note->GetValue(), 126.0);

    ui.Click("note/textBox");
    // After Up and 165 ms the value goes 126 to 127, then two Downs each with 165 ms take it to
    // 125.
    ui.Key("VKEY_UP");
    EXPECT_EQ(note->GetValue(), 126.0) << "the key's click happens after the pressed look's 0.15 s";
    ui.Advance(165);
    EXPECT_EQ(note->GetValue(), 127.0);
    ui.Key("VKEY_DOWN");
    ui.Advance(165);
    ui.Key("VKEY_DOWN");
    ui.Advance(165);
    EXPECT_EQ(note->GetValue(), 125.0);
    EXPECT_TRUE(note->GetTextBox()->HasFocus()) << "the field's focus stays in its text";
}

TEST_F(NumericUpDownTest, TheOwnerTakesPartInTheFieldsValidation)
{
    ui.Click("note/textBox");
    const auto seen =
        ui.Record("note", {u"NID_TEXTBOX_VALIDATING", u"NID_TEXTBOX_VALIDATED", u"NID_VALUE_CHANGE"});
    ui.Key("VKEY_END");
    ui.Type(u"64");
    ui.Key("VKEY_RETURN");
    EXPECT_EQ(note->GetValue(), 64.0);
    // Two validations: one for the typed text, one for the text the field writes back for the new
    // value.
    EXPECT_EQ(seen->Count("NID_TEXTBOX_VALIDATING"), 2u) << "the typed text and the new value's text";
    EXPECT_EQ(seen->Count("NID_TEXTBOX_VALIDATED"), 2u);
    EXPECT_EQ(seen->Count("NID_VALUE_CHANGE"), 1u);
    seen->Clear();
    // Setting the value from code goes through the same path, in the order validating, validated,
    // change.
    note->SetFieldValue(3);
    EXPECT_EQ(seen->Ids(), (std::vector<std::string>{"NID_TEXTBOX_VALIDATING", "NID_TEXTBOX_VALIDATED",
                                                     "NID_VALUE_CHANGE"}));
}

TEST_F(NumericUpDownTest, RangesAreCheckedAndKeepTheNormalizedValue)
{
    note->SetFieldValue(127);
    // With min -1 and 1 as the last argument the range is refused and the old maximum, 127, stays.
    EXPECT_EQ(note->SetValueRange(-1, 5, 1), E_INVALIDARG);
    EXPECT_EQ(note->GetMaxValue(), 127.0);
    // At the maximum the normalized value is 1, which the new ranges keep: 127 of 0..127 becomes
    // 254 of 0..254, then 1000 of 1..1000.
    EXPECT_EQ(note->SetValueRange(0, 254, 0), S_OK);
    EXPECT_EQ(Shown(), u"254");
    EXPECT_EQ(note->SetValueRange(1, 1000, 1), S_OK);
    EXPECT_EQ(Shown(), u"1000");
}

TEST_F(NumericUpDownTest, AFieldWithoutItsButtonsStillHoldsAndShowsItsValue)
{
    const RCPtr<RecordingField> partial = ui.FindAs<RecordingField>("partial");
    ASSERT_TRUE(partial);
    // The partial skin has no up button, so its Initialize answers E_FAIL.
    EXPECT_FALSE(partial->GetUpButton());
    EXPECT_EQ(partial->initialized, E_FAIL) << "a skin without the buttons";
    EXPECT_EQ(ui.FindAs<RecordingField>("note")->initialized, S_OK) << "a complete skin";
    partial->SetValueRange(0, 10, 0);
    partial->SetFieldValue(4);
    EXPECT_EQ(Shown("partial"), u"4");
    ui.Click("partial/textBox");
    // Up with no button to press leaves the value at 4 even after 200 ms.
    ui.Key("VKEY_UP");
    ui.Advance(200);
    EXPECT_EQ(partial->GetValue(), 4.0);
}

} // namespace
} // namespace OrbTest

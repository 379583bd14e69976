// The one-line text entry of the library ("Framework.TextBox"). It edits the control's own text with a
// caret and a selection, from keys, typed characters and the mouse; offers cut, copy, paste and delete
// to the clipboard service and through its context menu; and runs a validation in which its owner may
// rewrite or refuse the text ("NID_TEXTBOX_VALIDATING", then "NID_TEXTBOX_VALIDATED"). Every change of
// the text goes out as "NID_TEXTBOX_TEXT_CHANGE". The looks draw the text; the box draws the caret and
// picks the looks of focus, hover, selection and the empty-field hint.
//
// Positions count UTF-16 units, but the caret, Backspace, Delete, the length limit and the selection
// never stop inside a surrogate pair, and the caret, anchor and selection always lie inside the text.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/ScrollView/LScrollView.h"
#include "OrbFramework/Controls/TextBox/LTextValidationParams.h"
#include "OrbFramework/System/ClipBoard/LClipboard.h"

namespace Orb
{

struct LMenuItemState;

class LTextBox : public LControlClass<LTextBox, LScrollView>
{
public:
    LTextBox(LControl* parent, const WString& name);

    // ---- Text ----
    // 0 when the text changed, 1 when it was equal. The caret, anchor and selection are kept inside
    // the new text.
    virtual int32_t SetText(const WString& text, bool caretToStart);
    int32_t SetText(const WString& text) override { return SetText(text, true); }
    int32_t GetTextLength() const { return int32_t(GetText().GetLength()); }
    const WString& GetHintText() const { return mHintText; }
    // 0 or less: unlimited. A shorter limit cuts the text (never inside a surrogate pair).
    int32_t SetMaxLength(int32_t length);
    int32_t GetMaxLength() const { return mMaxLength; }
    // pass = true: only the characters listed may be typed; false: the listed ones may not.
    void SetCharacterFilter(const WString& characters, bool pass);
    const WString& GetFilterCharacters() const { return mFilterCharacters; }

    // ---- Caret and selection ----
    // E_INVALIDARG outside 0..length; 1 when unchanged (and not forced), else 0.
    int32_t SetCaretPosition(int32_t position, bool force);
    int32_t GetCaretPosition() const { return mCaret; }
    // last inclusive; (0, -1) selects everything, first -1 clears.
    int32_t SetSelectionRange(int32_t first, int32_t last);
    int32_t SetSelection(int32_t start, int32_t count, int32_t anchor);
    int32_t ExtendSelectionTo(int32_t position);
    int32_t ClearSelection();
    int32_t GetSelectionStart() const { return mSelectionStart; }
    int32_t GetSelectionLength() const { return mSelectionLength; }
    int32_t GetAnchor() const { return mAnchor; }
    WString GetSelectedText() const;
    int32_t NextWordBoundary() const;
    int32_t PreviousWordBoundary() const;

    // ---- Editing ----
    // True when the text did not change.
    bool InsertCharacter(char16_t c);
    int32_t InsertText(const WString& s);
    int32_t DeleteRange(int32_t start, int32_t count);
    int32_t DeleteSelection();
    int32_t ReplaceSelection(const WString& s);
    RCPtr<LTextValidationParams> Validate();

    // ---- Geometry ----
    RectD GetTextClientRect() const;
    const RectD& GetCaretRect() const { return mCaretRect; }
    bool IsCaretVisible() const { return mCaretVisible; }
    RectD GetCharacterRect(int32_t index) const;
    RectD GetRangeRect(int32_t first, int32_t last) const;
    int32_t GetCharacterIndexAt(const PointD& point) const;
    void UpdateCaretRect();
    int32_t UpdateLooks();
    // The caret's colour for the look colour under it: white over dark, black over light.
    static uint32_t CaretColorFor(uint32_t lookColor);

    // ---- Overrides of the control base ----
    const PointD& SetScrollOffset(const PointD& offset) override;
    bool IsEditTarget() const override { return true; }
    // Operations are numbered as the clipboard service numbers them (LClipboard::kEditDelete, ...).
    bool CanPerformEdit(int32_t operation) override;
    int32_t PerformEdit(int32_t operation) override;
    int32_t SetFocus(bool forward) override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t RegisterNotifications() override;
    int32_t IsCommandEnabled(const IMenuDescription* menu, int32_t itemIndex, const WString& notificationId,
                             int32_t& itemState) override;
    int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    int32_t OnLeftButtonDown(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param) override;
    int32_t OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnTick() override;
    int32_t PaintOverChildren(LRenderer& renderer) override;
    int32_t Initialize() override;
    WString GetToolTipText() const override;
    int32_t CanReleaseFocus() override;

    // The enabled flag of one of the four edit commands ("NID_EDIT_CUT_REQ", ...), as the clipboard
    // service can run it on the focused edit target; 1 for other ids.
    int32_t UpdateMenuItem(const WString& notificationId, LMenuItemState& state);
    // The edit operation of a command id, or -1.
    static int32_t EditOperationOf(const WString& notificationId);

protected:
    ~LTextBox() override = default;

private:
    // Caret, anchor and selection cut to the text and moved off the middle of a surrogate pair.
    void ClampToText();
    bool PassesFilter(char16_t c) const;
    bool InsertUnits(const WString& units);
    int32_t HandleNamedKey(uint32_t keyWord);
    bool IsHot() const;
    void StartBlinkPeriod(double seconds);
    void UpdateClientExtent();
    RectD FirstLineOrigin() const;
    float MeasureWidth(const WString& text) const;
    void ShowHint();
    bool ReadClipboardText(WString& text) const;
    void WriteClipboardText(const WString& text) const;

    WString mFilterCharacters;
    bool mFilterPass = true;
    WString mHintText;
    int32_t mCaret = 0;
    int32_t mSelectionStart = 0;
    int32_t mSelectionLength = 0;
    int32_t mAnchor = 0;
    int32_t mMaxLength = 0;
    RectD mCaretRect;
    bool mScrollGuard = false;
    bool mCaretVisible = true;
    double mNextBlink = 0.0;
    // The first unit of a surrogate pair typed, waiting for its second.
    char16_t mPendingHigh = 0;
};

} // namespace Orb

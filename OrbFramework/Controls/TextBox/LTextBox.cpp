// The text box's text, caret, selection and edits.
#include "OrbFramework/Controls/TextBox/LTextBox.h"

#include "OrbFramework/Controls/TextBox/TextCharacters.h"

#include <algorithm>

namespace Orb
{

LTextBox::LTextBox(LControl* parent, const WString& name) : LControlClass<LTextBox, LScrollView>(parent, name)
{
}

int32_t LTextBox::SetText(const WString& text, bool caretToStart)
{
    const RCPtr<LControl> hold(this);
    // When the base reports no change, nothing else runs: the caret and selection stay as they are
    // and no "NID_TEXTBOX_TEXT_CHANGE" goes out.
    if (!LControl::SetText(text, true))
        return 1;
    UpdateClientExtent();
    // An empty selection whose start is not 0 also counts, so the looks are refreshed whenever the
    // selection fields move.
    const bool hadSelection = mSelectionLength > 0 || mSelectionStart != 0;
    mSelectionStart = 0;
    mSelectionLength = 0;
    mAnchor = 0;
    if (hadSelection)
        UpdateLooks();
    if (caretToStart)
    {
        // Forced, and with the selection empty the anchor follows the caret to 0.
        SetCaretPosition(0, true);
    }
    else
    {
        // A shorter text (a validation's rewrite, a cut) must not leave the caret past its end. The
        // anchor goes with the caret: left at 0, Shift+Home would then select nothing and Shift+End the
        // text before the caret as well.
        ClampToText();
        mAnchor = mCaret;
        UpdateCaretRect();
    }
    ShowHint();
    DistributeNotification(u"NID_TEXTBOX_TEXT_CHANGE", ConstRCPtr<LRefCountedObject>(this));
    return 0;
}

void LTextBox::ClampToText()
{
    const WString& text = GetText();
    const int32_t length = GetTextLength();
    // Clamped first, then moved back to a character start: in a text of 3 units a caret of 7
    // becomes 3.
    mCaret = CharacterStartAtOrBefore(text, std::clamp(mCaret, 0, length));
    mAnchor = CharacterStartAtOrBefore(text, std::clamp(mAnchor, 0, length));
    mSelectionStart = CharacterStartAtOrBefore(text, std::clamp(mSelectionStart, 0, length));
    // Bounded by the already clamped start: with a length of 5, a start of 4 and a selection
    // length of 3, it becomes 1.
    mSelectionLength = std::clamp(mSelectionLength, 0, length - mSelectionStart);
}

int32_t LTextBox::SetMaxLength(int32_t length)
{
    mMaxLength = length;
    // Only a positive limit below the current length cuts the text.
    if (length > 0 && length < GetTextLength())
    {
        // When the limit would split a surrogate pair, the cut can be one unit shorter than the
        // limit.
        const WString cut = GetText().Left(WholeCharacterPrefix(GetText(), length));
        // The caret goes to the end only when the text really changed.
        if (SetText(cut, false) == 0)
            SetCaretPosition(GetTextLength(), true);
    }
    return S_OK;
}

void LTextBox::SetCharacterFilter(const WString& characters, bool pass)
{
    mFilterCharacters = characters;
    mFilterPass = pass;
}

bool LTextBox::PassesFilter(char16_t c) const
{
    // An empty filter lets every character through.
    if (mFilterCharacters.IsEmpty())
        return true;
    // With "0123456789": pass true lets '5' through and stops 'x'; pass false does the opposite.
    return (mFilterCharacters.Find(c) >= 0) == mFilterPass;
}

int32_t LTextBox::SetCaretPosition(int32_t position, bool force)
{
    // The range is checked before snapping back to a character start.
    if (position < 0 || position > GetTextLength())
        return E_INVALIDARG;
    position = CharacterStartAtOrBefore(GetText(), position);
    const bool same = position == mCaret;
    if (same && !force)
    {
        // An unchanged caret still pulls the anchor to itself when nothing is selected.
        if (mSelectionLength == 0)
            mAnchor = mCaret;
        return 1;
    }
    mCaret = position;
    if (mSelectionLength == 0)
        mAnchor = mCaret;
    UpdateCaretRect();
    mCaretVisible = true;
    // The caret is shown at once and its next blink comes half a second later, so a moved caret is
    // visible.
    mNextBlink = NowSeconds() + 0.5;
    InvalidateLocal(RectD(0, 0, GetWidth(), GetHeight()), false);
    return same ? 1 : 0;
}

int32_t LTextBox::SetSelectionRange(int32_t first, int32_t last)
{
    const int32_t length = GetTextLength();
    const int32_t oldStart = mSelectionStart;
    const int32_t oldLength = mSelectionLength;
    // (0, -1) selects everything, with the anchor at 0.
    if (first == 0 && last == -1)
    {
        mSelectionStart = 0;
        mSelectionLength = length;
        mAnchor = 0;
    }
    else if (first == -1)
    {
        mSelectionStart = 0;
        mSelectionLength = 0;
        mAnchor = 0;
    }
    else
    {
        // last is inclusive, so it must also be below the length; out of range returns 1 and
        // changes nothing.
        if (first < 0 || last < 0 || first >= length || last >= length)
            return 1;
        // Both ends widen to whole characters.
        const int32_t low = CharacterStartAtOrBefore(GetText(), std::min(first, last));
        const int32_t high =
            NextCharacterStart(GetText(), CharacterStartAtOrBefore(GetText(), std::max(first, last)));
        mSelectionStart = low;
        mSelectionLength = high - low;
        mAnchor = low;
    }
    if (mSelectionStart != oldStart || mSelectionLength != oldLength)
        UpdateLooks();
    return S_OK;
}

int32_t LTextBox::SetSelection(int32_t start, int32_t count, int32_t anchor)
{
    const int32_t length = GetTextLength();
    if (count > 0)
    {
        // Inclusive last is start + count - 1; an out-of-range request is ignored here, but the
        // anchor below is still set.
        SetSelectionRange(start, start + count - 1);
    }
    else
    {
        const int32_t oldStart = mSelectionStart;
        const int32_t oldLength = mSelectionLength;
        mSelectionStart = CharacterStartAtOrBefore(GetText(), std::clamp(start, 0, length));
        mSelectionLength = 0;
        if (mSelectionStart != oldStart || mSelectionLength != oldLength)
            UpdateLooks();
    }
    // Set last, overriding the anchor SetSelectionRange placed at low.
    mAnchor = CharacterStartAtOrBefore(GetText(), std::clamp(anchor, 0, length));
    return S_OK;
}

int32_t LTextBox::ExtendSelectionTo(int32_t position)
{
    const int32_t length = GetTextLength();
    position = CharacterStartAtOrBefore(GetText(), std::clamp(position, 0, length));
    const int32_t anchor = mAnchor;
    // With anchor 2: position 5 selects 2..5 (length 3) and position 0 selects 0..2 (length 2).
    const int32_t low = std::min(anchor, position);
    const int32_t high = std::max(anchor, position);
    if (low == high)
        SetSelection(low, 0, anchor);
    else
        SetSelection(low, high - low, anchor);
    // Moved after the selection is set, so a non-empty selection keeps its anchor.
    return SetCaretPosition(position, false);
}

int32_t LTextBox::ClearSelection()
{
    // Like SetText, an empty selection at a non-zero start counts as a change.
    const bool had = mSelectionLength > 0 || mSelectionStart != 0;
    mSelectionStart = 0;
    mSelectionLength = 0;
    // The anchor goes back to 0 as well.
    mAnchor = 0;
    if (had)
        UpdateLooks();
    return S_OK;
}

WString LTextBox::GetSelectedText() const
{
    // Empty when nothing is selected.
    return mSelectionLength > 0 ? GetText().SubString(mSelectionStart, mSelectionLength) : WString();
}

namespace
{
int32_t NextWordBoundaryFrom(const WString& text, int32_t i)
{
    const int32_t length = int32_t(text.GetLength());
    const char16_t* data = text.GetData();
    // Skips spaces, then a word, then the spaces after it: in "ab  cd" from 0 it returns 4 and
    // from 2 it returns 6, the end.
    while (i < length && IsTextSpace(data[i]))
        ++i;
    while (i < length && !IsTextSpace(data[i]))
        ++i;
    while (i < length && IsTextSpace(data[i]))
        ++i;
    return i;
}

int32_t PreviousWordBoundaryFrom(const WString& text, int32_t c)
{
    // 0 at or before the start.
    if (c <= 0)
        return 0;
    const char16_t* data = text.GetData();
    int32_t i = c - 1;
    // Both loops stop at 1 so index 0 is never passed; the final test decides whether the word
    // begins at 0 or just after a space.
    while (i >= 1 && IsTextSpace(data[i]))
        --i;
    while (i >= 1 && !IsTextSpace(data[i]))
        --i;
    // In "ab  cd": from 6 it returns 4, and from 4 it returns 0.
    return IsTextSpace(data[i]) ? i + 1 : i;
}
} // namespace

int32_t LTextBox::NextWordBoundary() const
{
    return NextWordBoundaryFrom(GetText(), mCaret);
}

int32_t LTextBox::PreviousWordBoundary() const
{
    return PreviousWordBoundaryFrom(GetText(), mCaret);
}

bool LTextBox::InsertCharacter(char16_t c)
{
    // A pair arrives unit by unit: the first waits for its partner, and the two go in together.
    WString units;
    if (IsHighSurrogate(c))
    {
        // A later high surrogate replaces a waiting one; nothing changes yet, so the answer is
        // true.
        mPendingHigh = c;
        return true;
    }
    if (IsLowSurrogate(c))
    {
        // A low surrogate with no waiting partner is dropped.
        if (mPendingHigh == 0)
            return true;
        units += mPendingHigh;
        units += c;
    }
    else
    {
        units += c;
    }
    // Also cleared by an ordinary character, which drops a high surrogate that got no partner.
    mPendingHigh = 0;
    return InsertUnits(units);
}

bool LTextBox::InsertUnits(const WString& units)
{
    const RCPtr<LControl> hold(this);
    WString copy = GetText();
    if (mSelectionLength > 0)
    {
        // The selection leaves the working copy first, and the caret moves to its start before the
        // selection is cleared.
        copy.Remove(uint32_t(mSelectionStart), uint32_t(mSelectionLength));
        SetCaretPosition(mSelectionStart, false);
        ClearSelection();
    }
    // Guards against a caret past the shortened copy.
    const int32_t caret = std::min(mCaret, int32_t(copy.GetLength()));
    bool inserted = false;
    // The limit counts the text after the selection is removed: with a limit of 5, 5 units and 2
    // selected, one typed unit gives 4 and is inserted.
    if (mMaxLength <= 0 || int32_t(copy.GetLength() + units.GetLength()) <= mMaxLength)
        inserted = copy.Insert(uint32_t(caret), units) == 0;
    // Set even when the insert was refused, so typing over a selection past the limit still
    // deletes it.
    const bool changed = SetText(copy, false) == 0;
    if (changed && inserted)
        SetCaretPosition(caret + int32_t(units.GetLength()), true);
    return !changed;
}

int32_t LTextBox::InsertText(const WString& s)
{
    // The limit counts the whole text: the selection is neither removed nor counted.
    if (mMaxLength > 0 && int32_t(s.GetLength()) + GetTextLength() > mMaxLength)
        return E_FAIL;
    const int32_t caret = mCaret;
    WString copy = GetText();
    if (copy.Insert(uint32_t(caret), s) != 0)
        return E_FAIL;
    // An empty s leaves the text equal, so SetText answers 1 and this returns E_FAIL.
    if (SetText(copy, false) != 0)
        return E_FAIL;
    SetCaretPosition(caret + int32_t(s.GetLength()), true);
    return S_OK;
}

int32_t LTextBox::DeleteRange(int32_t start, int32_t count)
{
    const WString& text = GetText();
    const int32_t length = GetTextLength();
    // A count of 0 or less and a start outside the text are refused.
    if (start < 0 || count <= 0 || start >= length)
        return E_INVALIDARG;
    // Never half a pair: both ends widen to whole characters.
    const int32_t first = CharacterStartAtOrBefore(text, start);
    int32_t end = std::min(length, start + count);
    // For "a", a pair, "b": start 2, count 1 removes 1..3, the whole pair; start 0, count 2 ends
    // inside the pair and widens to remove "a" and the pair.
    if (end < length && CharacterStartAtOrBefore(text, end) != end)
        ++end;
    WString copy = text;
    copy.Remove(uint32_t(first), uint32_t(end - first));
    const int32_t result = SetText(copy, false);
    // The caret moves only when the text changed.
    if (result == 0)
        SetCaretPosition(first, true);
    return result;
}

int32_t LTextBox::DeleteSelection()
{
    // 1 when nothing is selected.
    if (mSelectionLength <= 0)
        return 1;
    return DeleteRange(mSelectionStart, mSelectionLength);
}

int32_t LTextBox::ReplaceSelection(const WString& s)
{
    if (mSelectionLength <= 0)
        return E_FAIL;
    // The limit counts the text net of the selection being replaced.
    if (mMaxLength > 0 && int32_t(s.GetLength()) + GetTextLength() - mSelectionLength > mMaxLength)
        return E_FAIL;
    const int32_t start = mSelectionStart;
    WString copy = GetText();
    copy.Remove(uint32_t(start), uint32_t(mSelectionLength));
    copy.Insert(uint32_t(start), s);
    const int32_t result = SetText(copy, false);
    // The caret moves and the selection is cleared even when SetText found the text unchanged.
    SetCaretPosition(start + int32_t(s.GetLength()), true);
    ClearSelection();
    return result;
}

RCPtr<LTextValidationParams> LTextBox::Validate()
{
    const RCPtr<LControl> hold(this);
    // Listeners get the text and may clear mValid or rewrite mText.
    const RCPtr<LTextValidationParams> params = LTextValidationParams::Create(GetText());
    DistributeNotification(u"NID_TEXTBOX_VALIDATING", ConstRCPtr<LRefCountedObject>(params.Get()));
    // A rewrite is applied only to a valid text that differs, and the caret stays where it was,
    // kept inside the text.
    if (params->mValid && !(params->mText == GetText()))
        SetText(params->mText, false);
    // "NID_TEXTBOX_VALIDATED" goes out only for a valid text.
    if (params->mValid)
        DistributeNotification(u"NID_TEXTBOX_VALIDATED", ConstRCPtr<LRefCountedObject>(params.Get()));
    return params;
}

int32_t LTextBox::CanReleaseFocus()
{
    // The focus cannot leave while the text is invalid.
    return Validate()->mValid ? 1 : 0;
}

int32_t LTextBox::SetFocus(bool forward)
{
    // Validation runs only when this box already holds the focus, and its result does not stop the
    // base call.
    if (HasFocus())
        Validate();
    return LScrollView::SetFocus(forward);
}

bool LTextBox::CanPerformEdit(int32_t operation)
{
    switch (operation)
    {
    case LClipboard::kEditDelete:
    case LClipboard::kEditCut:
    case LClipboard::kEditCopy:
        // These three need a non-empty selection.
        return mSelectionLength > 0;
    case LClipboard::kEditPaste:
    {
        WString item;
        if (!ReadClipboardText(item))
            return false;
        // Paste needs text on the clipboard that fits the limit net of the selection.
        return mMaxLength <= 0 ||
               int32_t(item.GetLength()) + GetTextLength() - mSelectionLength <= mMaxLength;
    }
    default:
        return false;
    }
}

int32_t LTextBox::PerformEdit(int32_t operation)
{
    // Keeps the box alive through the notifications that edits send.
    const RCPtr<LControl> hold(this);
    switch (operation)
    {
    case LClipboard::kEditCopy:
    case LClipboard::kEditCut:
        if (mSelectionLength <= 0)
            return E_FAIL;
        WriteClipboardText(GetSelectedText());
        // Cut copies first and then deletes.
        if (operation == LClipboard::kEditCut)
            DeleteSelection();
        return S_OK;
    case LClipboard::kEditDelete:
        if (mSelectionLength <= 0)
            return E_FAIL;
        DeleteSelection();
        return S_OK;
    case LClipboard::kEditPaste:
    {
        WString item;
        if (!ReadClipboardText(item))
            return E_FAIL;
        // Each path checks the length limit itself and answers E_FAIL when the text does not fit.
        return mSelectionLength > 0 ? ReplaceSelection(item) : InsertText(item);
    }
    default:
        return E_FAIL;
    }
}

} // namespace Orb

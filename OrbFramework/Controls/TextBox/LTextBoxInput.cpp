// The text box's keys, typed characters, mouse and edit commands.
#include "OrbFramework/Controls/TextBox/LTextBox.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/Controls/ControlClass/ControlLibrary.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"
#include "OrbFramework/Controls/TextBox/TextCharacters.h"
#include "OrbFramework/System/Keys/KeyCode.h"

#include <algorithm>

namespace Orb
{

namespace
{
// A key word carries these flags, with the virtual key in bits 16-23.
constexpr uint32_t kPressed = 0x20000000u;
constexpr uint32_t kCtrl = 0x01000000u;
constexpr uint32_t kShift = 0x02000000u;
constexpr uint32_t kAlt = 0x04000000u;
constexpr uint32_t kWin = 0x08000000u;

constexpr uint32_t Key(uint32_t virtualKey, uint32_t modifiers = 0)
{
    // Key(kLeft, kShift) is 0x20000000 | 0x00250000 | 0x02000000 = 0x22250000, the value matched
    // for Shift+Left.
    return kPressed | (virtualKey << 16) | modifiers;
}

constexpr uint32_t kBackspace = 0x08, kEnter = 0x0D, kSpace = 0x20, kEnd = 0x23, kHome = 0x24, kLeft = 0x25,
                   kUp = 0x26, kRight = 0x27, kDown = 0x28, kDelete = 0x2E;

struct EditCommand
{
    const char16_t* label;
    const char16_t* id;
    int32_t operation;
};

// Each entry ties a string-table label and a command id to a clipboard operation; the order is the
// context menu's order.
constexpr EditCommand kEditCommands[] = {
    {u"EDIT_CUT", u"NID_EDIT_CUT_REQ", LClipboard::kEditCut},
    {u"EDIT_COPY", u"NID_EDIT_COPY_REQ", LClipboard::kEditCopy},
    {u"EDIT_PASTE", u"NID_EDIT_PASTE_REQ", LClipboard::kEditPaste},
    {u"EDIT_DELETE", u"NID_EDIT_DELETE_REQ", LClipboard::kEditDelete},
};

// A chosen command goes to the clipboard service, which runs it on the focused control's edit target,
// not on the box whose menu asks: the two differ when the focused box's owner refused to let the focus go
// at the right click. The item therefore shows what the service can do, so that an enabled item always
// does something and a disabled one hides no command that would run.
bool CanRunEditCommand(int32_t operation)
{
    LClipboard* clipboard = GetClipboard();
    // No clipboard service means the command is disabled.
    return clipboard != nullptr && clipboard->CanExecute(operation);
}

struct EditCommandLabel
{
    const char16_t* id;
    const char16_t* english;
};

// The label of the application's (or the framework's) string table; the English word when neither has
// the id, so that no item shows blank.
WString ApplicationLabel(const char16_t* id)
{
    static constexpr EditCommandLabel kEnglish[] = {{u"EDIT_CUT", u"Cut"},
                                                    {u"EDIT_COPY", u"Copy"},
                                                    {u"EDIT_PASTE", u"Paste"},
                                                    {u"EDIT_DELETE", u"Delete"}};
    const WString text = GetApplicationString(WString(id));
    // The string table's text wins; the English word is the fallback.
    if (!text.IsEmpty())
        return text;
    for (const EditCommandLabel& label : kEnglish)
        if (WString(id) == label.id)
            return WString(label.english);
    // Empty only for an id outside kEnglish, which covers every label in kEditCommands.
    return WString();
}

bool ApplicationHasStringTable()
{
    const LFrameworkApp* app = dynamic_cast<LFrameworkApp*>(GetFrameworkApp());
    return app != nullptr && static_cast<bool>(app->GetApplicationStringTable());
}
} // namespace

int32_t LTextBox::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    // 1 passes the key on; 0, as below, uses it up.
    if (!key)
        return 1;
    const RCPtr<LControl> hold(this);
    const uint32_t word = key->GetKeyWord();
    // A word with a virtual key in bits 16-23 or the top bit set is a key code; otherwise its low
    // 16 bits hold a typed character.
    if ((word & 0x00FF0000u) != 0 || (word & 0x80000000u) != 0)
    {
        // Releases and codes that are no pressed key are used up here.
        if (!IsVirtualKeyPress(word))
            return 0;
        return HandleNamedKey(word);
    }
    const char16_t c = char16_t(word & 0xFFFFu);
    // Tab and unprintable characters are passed on.
    if (!IsTextPrintable(c) || c == u'\t')
        return 1;
    // Low surrogates bypass the filter so a pair whose high unit passed can complete; a filtered
    // character is still used up.
    if (PassesFilter(c) || IsLowSurrogate(c))
        InsertCharacter(c);
    return 0;
}

int32_t LTextBox::HandleNamedKey(uint32_t word)
{
    const int32_t length = GetTextLength();
    const WString& text = GetText();
    switch (word)
    {
    case Key(kLeft):
        // Plain arrows drop the selection and move one whole character from the caret, not to the
        // selection's edge.
        ClearSelection();
        if (mCaret > 0)
            SetCaretPosition(PreviousCharacterStart(text, mCaret), false);
        return 0;
    case Key(kRight):
        ClearSelection();
        if (mCaret < length)
            SetCaretPosition(NextCharacterStart(text, mCaret), false);
        return 0;
    case Key(kUp):
    case Key(kDown):
    case Key(kUp, kShift):
    case Key(kDown, kShift):
    case Key(kUp, kCtrl):
    case Key(kDown, kCtrl):
    case Key(kUp, kCtrl | kShift):
    case Key(kDown, kCtrl | kShift):
        // A single line has no use for vertical keys, so they are passed on.
        return 1;
    case Key(kLeft, kShift):
    {
        if (mCaret <= 0)
            return 0;
        const int32_t step = mCaret - PreviousCharacterStart(text, mCaret);
        if (mSelectionLength > 0)
        {
            // The caret is right of the anchor, so the selection shrinks: anchor 2, caret 5, step
            // 1 gives SetSelection(2, 2, 2) and caret 4.
            if (mAnchor < mCaret)
                SetSelection(mSelectionStart, mSelectionLength - step, mAnchor);
            else
                SetSelection(mSelectionStart - step, mSelectionLength + step, mAnchor);
        }
        else
        {
            // From no selection, the character before the caret is selected with the anchor at the
            // old caret.
            SetSelection(mCaret - step, step, mCaret);
        }
        // Moved after the selection, so a non-empty selection keeps its anchor.
        SetCaretPosition(mCaret - step, false);
        return 0;
    }
    case Key(kRight, kShift):
    {
        if (mCaret >= length)
            return 0;
        const int32_t step = NextCharacterStart(text, mCaret) - mCaret;
        if (mSelectionLength > 0)
        {
            if (mAnchor > mCaret)
                SetSelection(mSelectionStart + step, mSelectionLength - step, mAnchor);
            else
                SetSelection(mSelectionStart, mSelectionLength + step, mAnchor);
        }
        else
        {
            SetSelection(mCaret, step, mCaret);
        }
        SetCaretPosition(mCaret + step, false);
        return 0;
    }
    case Key(kLeft, kCtrl):
        // The selection is cleared first, then the caret jumps to a word boundary.
        ClearSelection();
        SetCaretPosition(PreviousWordBoundary(), false);
        return 0;
    case Key(kRight, kCtrl):
        ClearSelection();
        SetCaretPosition(NextWordBoundary(), false);
        return 0;
    case Key(kLeft, kCtrl | kShift):
        ExtendSelectionTo(PreviousWordBoundary());
        return 0;
    case Key(kRight, kCtrl | kShift):
        ExtendSelectionTo(NextWordBoundary());
        return 0;
    case Key(kHome):
        ClearSelection();
        SetCaretPosition(0, false);
        return 0;
    case Key(kEnd):
        ClearSelection();
        SetCaretPosition(length, false);
        return 0;
    case Key(kHome, kShift):
        if (mCaret > 0)
        {
            // Selects from 0 up to the anchor: with anchor 4, units 0..4 and caret 0.
            SetSelection(0, mAnchor, mAnchor);
            SetCaretPosition(0, false);
        }
        return 0;
    case Key(kEnd, kShift):
        if (mCaret < length)
        {
            // Selects from the anchor to the end of the text.
            SetSelection(mAnchor, length - mAnchor, mAnchor);
            SetCaretPosition(length, false);
        }
        return 0;
    case Key(kBackspace):
    // Shift+Delete acts as Backspace.
    case Key(kDelete, kShift):
        if (mSelectionLength > 0)
            DeleteSelection();
        else if (mCaret > 0)
        {
            const int32_t start = PreviousCharacterStart(text, mCaret);
            // The step back covers a whole surrogate pair.
            DeleteRange(start, mCaret - start);
        }
        return 0;
    case Key(kDelete):
        if (mSelectionLength > 0)
            DeleteSelection();
        else if (mCaret < length)
            DeleteRange(mCaret, NextCharacterStart(text, mCaret) - mCaret);
        return 0;
    case Key(kDelete, kCtrl):
        if (mSelectionLength > 0)
            DeleteSelection();
        else if (mCaret < length)
            DeleteRange(mCaret, length - mCaret);
        return 0;
    case Key(kEnter):
        // Enter is passed on when the text is valid and used up when it is refused.
        return Validate()->mValid ? 1 : 0;
    default:
        break;
    }
    // Letters, digits and the space bar come again as characters.
    const uint32_t virtualKey = GetVirtualKeyOf(word);
    const bool typing = virtualKey == kSpace || (virtualKey >= 0x30 && virtualKey <= 0x39) ||
                        (virtualKey >= 0x41 && virtualKey <= 0x5A);
    // Shift+A is used up because its character follows; Ctrl+A and other unmatched keys are passed
    // on.
    if (typing && (word & (kCtrl | kAlt | kWin)) == 0)
        return 0;
    return 1;
}

int32_t LTextBox::OnLeftButtonDown(const ConstRCPtr<LMouseButtonParam>& param)
{
    // The base handles the press first.
    const int32_t result = LScrollView::OnLeftButtonDown(param);
    if (!param)
        return result;
    const int32_t index = GetCharacterIndexAt(PointD(param->GetX(), param->GetY()));
    if ((param->GetModifiers() & ModifierKeys::Shift) != 0)
    {
        // Shift extends the selection from the anchor.
        ExtendSelectionTo(index);
    }
    else
    {
        ClearSelection();
        SetCaretPosition(index, false);
        mAnchor = mCaret;
    }
    return result;
}

int32_t LTextBox::OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    const int32_t result = LScrollView::OnMouseMoveHook(param);
    if (param && mDrag[0])
    {
        const RectD client = GetTextClientRect();
        // While mDrag[0] is set the pointer is clamped into the text client rect, so a drag past
        // the edge selects up to that edge.
        const PointD point(
            std::clamp(double(param->GetX()), client.x, client.x + std::max(0.0, client.width)),
            std::clamp(double(param->GetY()), client.y, client.y + std::max(0.0, client.height)));
        ExtendSelectionTo(GetCharacterIndexAt(point));
    }
    return result;
}

int32_t LTextBox::OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>& param)
{
    const int32_t result = LScrollView::OnLeftClickHook(param);
    // Only a double click or a Ctrl+click selects a word.
    if (!param || (param->GetDoubleClick() == 0 && (param->GetModifiers() & ModifierKeys::Ctrl) == 0))
        return result;
    // The word under the caret, without the spaces after it.
    const WString& text = GetText();
    ClearSelection();
    int32_t start = mCaret;
    const int32_t length = GetTextLength();
    // In "ab cd": caret at 4 ('d') walks back to 3, then the end 5 selects "cd"; caret at 1 gives
    // 0, and the boundary 3 trims back to 2, selecting "ab".
    if (start < length && !IsTextSpace(text.GetData()[start]))
        while (start > 0 && !IsTextSpace(text.GetData()[start - 1]))
            --start;
    else
        start = PreviousWordBoundary();
    SetCaretPosition(start, false);
    int32_t end = NextWordBoundary();
    while (end > 0 && IsTextSpace(text.GetData()[end - 1]))
        --end;
    // ClearSelection and the caret move left the anchor at start, so this selects start..end.
    ExtendSelectionTo(end);
    return result;
}

int32_t LTextBox::EditOperationOf(const WString& notificationId)
{
    for (const EditCommand& command : kEditCommands)
        if (notificationId == command.id)
            return command.operation;
    return -1;
}

int32_t LTextBox::UpdateMenuItem(const WString& notificationId, LMenuItemState& state)
{
    const int32_t operation = EditOperationOf(notificationId);
    // 1 for other ids, leaving the state untouched.
    if (operation < 0)
        return 1;
    state.enabled = CanRunEditCommand(operation) ? 1 : 0;
    return 0;
}

int32_t LTextBox::IsCommandEnabled(const IMenuDescription*, int32_t, const WString& notificationId,
                                   int32_t& itemState)
{
    const int32_t operation = EditOperationOf(notificationId);
    if (operation < 0)
        return 1;
    itemState = CanRunEditCommand(operation) ? 1 : 0;
    return 0;
}

int32_t LTextBox::RegisterNotifications()
{
    const int32_t result = LScrollView::RegisterNotifications();
    // Without an application string table the box gets no context menu.
    if (!ApplicationHasStringTable())
        return result;
    RCPtr<LMenuDescriptor> menu;
    LMenuDescriptor::Create(menu);
    for (const EditCommand& command : kEditCommands)
        menu->InsertItem(menu->GetItemCount(), ApplicationLabel(command.label), WString(command.id), true,
                         false);
    // The box keeps no handlers of its own for the four commands: a chosen one reaches the control's
    // menu hot-key handler, which hands it on as its key would, and the clipboard service runs it on the
    // focused box at the next pump.
    SetContextMenu(RCPtr<IMenuDescription>(menu.Get()));
    return result;
}

} // namespace Orb

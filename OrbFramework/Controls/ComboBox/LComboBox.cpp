/*
 * Runs a combo box: Initialize finds the child list and optional text box, hooks their
 * notifications, loads the items from the string table and applies the initial index without
 * notifying. ShowDropDown sizes the list, places it above or below, selects the item matching the
 * shown text and hands an ongoing press to the list. Every choice goes through SetSelectedIndex
 * and SelectIndex, which keep mSelectedIndex, the shown text and the list's selection in step and
 * notify only on a change. Keys reach OnKeyHook and OnKey, and typed characters go to FindTyped.
 * Many methods hold a reference to the combo box because the notifications they send may run code
 * that drops its last one.
 */
#include "OrbFramework/Controls/ComboBox/LComboBox.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
constexpr uint32_t kDownWord = 0x20280000u;
constexpr uint32_t kEnterWord = 0x200D0000u;
constexpr uint32_t kEscapeVirtualKey = 0x1B;
// Typed characters more than this far apart start a new search text.
constexpr double kTypedTextPause = 1.0;

uint32_t PressedWordOf(const LKeyParam& key)
{
    // OnKeyHook compares the result as a whole with kDownWord and kEnterWord, so bits outside this
    // mask do not affect the match.
    return key.GetKeyWord() & 0x2FFF0000u;
}

bool IsEscape(const LKeyParam& key)
{
    const uint32_t word = key.GetKeyWord();
    // Escape with Ctrl, Shift or Alt held is not treated as Escape, and the key goes on.
    return IsVirtualKeyPress(word) && GetVirtualKeyOf(word) == kEscapeVirtualKey &&
           (word & (kKeyCtrlBit | kKeyShiftBit | kKeyAltBit)) == 0;
}

// A typed character without Ctrl or Alt (a character word has no virtual-key byte).
char16_t TypedCharacterOf(const LKeyParam& key)
{
    const uint32_t word = key.GetKeyWord();
    if ((word & 0x80FF0000u) != 0 || (word & (kKeyCtrlBit | kKeyAltBit)) != 0)
        return 0;
    const char16_t character = char16_t(word & 0xFFFFu);
    // Characters below space give 0, so control characters never start a search.
    return character >= 0x20 ? character : 0;
}

// Sets a flag for the length of a scope and puts its former value back, also when something throws.
class FlagScope
{
public:
    // The flag is always set to true; when scopes nest, the inner one puts back the outer scope's
    // true.
    explicit FlagScope(bool& flag) : mFlag(flag), mFormer(flag) { flag = true; }
    ~FlagScope() { mFlag = mFormer; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mFormer;
};

} // namespace

LComboBox::LComboBox(LControl* parent, const WString& name)
    : LControlClass<LComboBox, LDropDownControl>(parent, name)
{
}

LComboBox::~LComboBox() = default;

int32_t LComboBox::ApplyCreateParams()
{
    const int32_t result = LDropDownControl::ApplyCreateParams();
    // Reset first, so a missing param or missing create params leaves the default 0.
    mInitialSelectedIndex = 0;
    WString text;
    if (mDescriptor && mDescriptor->GetCreateParams() &&
        mDescriptor->GetCreateParams()->GetString(u"INITIAL_SELECTED_INDEX", text))
        mInitialSelectedIndex = text.ToInt();
    return result;
}

int32_t LComboBox::Initialize()
{
    if (LDropDownControl::Initialize() < 0)
        return E_FAIL;
    // Without a list box, Initialize fails before any handler is added, and every list-based
    // method later returns E_FAIL or an empty result.
    mListBox = DynamicCast<LListBox>(FindChildByName(WString(u"listBox")));
    if (!mListBox)
        return E_FAIL;
    CreateClassHandler();
    const RCPtr<LNotificationDistributor> list(mListBox.Get());
    AddRequiredHandler(&LComboBox::OnListVisibility, list, u"NID_VISIBLITY_CONDITION_CHANGE", ORB_THROW_SITE);
    AddRequiredHandler(&LComboBox::OnListActivated, list, u"NID_ITEM_ACTIVATED", ORB_THROW_SITE);
    mTextBox = FindChildByName(WString(u"textBox"));
    if (mTextBox)
    {
        const RCPtr<LNotificationDistributor> box(mTextBox.Get());
        // The validating and text-change notifications are passed on unchanged as the combo box's
        // own; the validated one first chooses an item.
        AddRequiredHandler(&LComboBox::OnTextBoxForward, box, u"NID_TEXTBOX_VALIDATING", ORB_THROW_SITE);
        AddRequiredHandler(&LComboBox::OnTextBoxValidated, box, u"NID_TEXTBOX_VALIDATED", ORB_THROW_SITE);
        AddRequiredHandler(&LComboBox::OnTextBoxForward, box, u"NID_TEXTBOX_TEXT_CHANGE", ORB_THROW_SITE);
        AddRequiredHandler(&LComboBox::OnTextBoxFocus, box, u"NID_HAS_FOCUS_CONDITION_CHANGE",
                           ORB_THROW_SITE);
    }
    mListBox->SetPopupMode(true);
    mListBox->SetVisible(false);
    if (const RCPtr<LStringTable> table = GetStringTable())
    {
        mListBox->LoadItemsFromStringTable(table.Get());
        // Applied only when the index is in range and the list accepted it; mSelectedIndex is set
        // directly, so creation sends no NID_SELECTION_CHANGE, and a failed index leaves -1 and
        // the text untouched.
        if (mInitialSelectedIndex >= 0 && uint32_t(mInitialSelectedIndex) < mListBox->GetItemCount() &&
            mListBox->SelectItems(mInitialSelectedIndex, -1, true) >= 0)
        {
            ShowChoiceText(mListBox->GetItemText(uint32_t(mInitialSelectedIndex)));
            mSelectedIndex = mInitialSelectedIndex;
        }
    }
    return S_OK;
}

int32_t LComboBox::OnCreated()
{
    if (mListBox)
        mListBox->SetVisible(false);
    // The list is hidden again here because layout happens at creation; sizing comes before the
    // look.
    AdjustListSize();
    UpdateLook();
    return LDropDownControl::OnCreated();
}

int32_t LComboBox::AdjustListSize()
{
    if (!mListBox || !mListBox->GetLayout())
        return E_FAIL;
    const RCPtr<LLayoutDescriptor> skin =
        mListBox->GetDescriptor() ? mListBox->GetDescriptor()->GetLayout() : RCPtr<LLayoutDescriptor>();
    SizeLimitSpec skinMinimum;
    SizeLimitSpec skinMaximum;
    SizeLimitSpec minimum;
    SizeLimitSpec maximum;
    // For each axis the skin's limits win when the skin sets both an absolute minimum and maximum;
    // otherwise the minimum is rebuilt. For example, a combo box 120.7 wide gives the list a
    // minimum width of 120, and the minimum height is one row. The maximum is kept as it is.
    for (int32_t axis : {LLayoutDescriptor::AxisX, LLayoutDescriptor::AxisY})
    {
        skinMinimum = SizeLimitSpec();
        skinMaximum = SizeLimitSpec();
        if (skin)
        {
            skin->GetMinSize(axis, skinMinimum);
            skin->GetMaxSize(axis, skinMaximum);
        }
        if (skinMinimum.abs > 0.0 && skinMaximum.abs > 0.0)
            continue;
        mListBox->GetLayout()->GetMinSize(axis, minimum);
        mListBox->GetLayout()->GetMaxSize(axis, maximum);
        if (skinMinimum.abs <= 0.0)
        {
            if (axis == LLayoutDescriptor::AxisX)
            {
                minimum.abs = std::trunc(GetWidth());
            }
            else
            {
                minimum.rel = 0.0f;
                minimum.abs = double(mListBox->GetRowHeight());
            }
        }
        mListBox->SetMinMaxSize(axis, minimum, maximum);
    }
    mListBox->GetLayout()->GetMaxSize(LLayoutDescriptor::AxisY, maximum);
    // Snapping to whole rows happens only when some vertical maximum is in force.
    if (maximum.abs > 0.0)
        mListBox->SnapHeightToRows();
    return S_OK;
}

bool LComboBox::IsDropDownOpen()
{
    return mListBox && mListBox->IsVisible() && mListBox->GetWidth() > 0.0 && mListBox->GetHeight() > 0.0;
}

int32_t LComboBox::ShowDropDown(bool show)
{
    if (!mListBox)
        return E_FAIL;
    // Holds the combo box and a copy of the list, because the opening notification or SetFocus may
    // release members.
    const RCPtr<LControl> hold(this);
    const RCPtr<LListBox> list = mListBox;
    // Without a parent the list is only shown or hidden, with no placing or selecting.
    const bool opening = show && mParent;
    if (opening)
    {
        DistributeNotification(u"NID_DROPDOWN_OPENING");
        const RCPtr<IRootWindowServices> root = GetRootWindow();
        const double windowHeight = root ? double(root->GetClientSize().y) : 0.0;
        const double top = GetRootPosition().y;
        // Both spaces keep a 5-unit margin. With a window 800 tall, top 600 and height 20: below
        // 175, above 595. With 10 rows of 20 (200) and no skin limit, 175 is less than both 200
        // and 595, so the list opens above.
        const double spaceBelow = windowHeight - (top + GetHeight()) - 5.0;
        const double spaceAbove = top - 5.0;
        const double itemsHeight = double(list->GetRowHeight()) * double(list->GetItemCount());
        SizeLimitSpec minimum;
        SizeLimitSpec maximum;
        SizeLimitSpec skinMaximum;
        list->GetLayout()->GetMinSize(LLayoutDescriptor::AxisY, minimum);
        list->GetLayout()->GetMaxSize(LLayoutDescriptor::AxisY, maximum);
        if (list->GetDescriptor() && list->GetDescriptor()->GetLayout())
            list->GetDescriptor()->GetLayout()->GetMaxSize(LLayoutDescriptor::AxisY, skinMaximum);
        const double limit = skinMaximum.abs;
        bool below = spaceBelow >= itemsHeight || spaceBelow >= spaceAbove;
        // With a skin limit that fits on either side, below wins whenever it fits. With limit 150
        // in the example, 175 is at least 150, so the list opens below.
        if (maximum.abs != 0.0 && limit > 0.0 && (spaceBelow >= limit || spaceAbove >= limit))
            below = spaceBelow >= limit;
        const double available = below ? spaceBelow : spaceAbove;
        // With a skin limit the maximum is the smaller of the space and the limit; without one it
        // is the space only when the items do not fit, else 0.
        if (limit > 0.0)
            maximum.abs = std::min(available, limit);
        else
            maximum.abs = itemsHeight > available ? available : 0.0;
        list->SetMinMaxSize(LLayoutDescriptor::AxisY, minimum, maximum);
        PositionSpec position;
        SizeSpec size;
        list->GetLayout()->GetLayout(LLayoutDescriptor::AxisY, position, size);
        // The list is placed against the combo box, its parent: opening below puts the list's top
        // edge (anchor 0) at the combo box's far edge (rel 1), and opening above puts its bottom
        // edge at the combo box's top.
        position.referenceKind = PositionToParent;
        position.referenceName = WString();
        position.docked = false;
        position.abs = 0.0;
        position.anchor = below ? 0.0f : 1.0f;
        position.rel = below ? 1.0f : 0.0f;
        size.abs = std::min(itemsHeight, available);
        list->SetLayout(LLayoutDescriptor::AxisY, position, size);
        list->SnapHeightToRows();
        // The lowest item with the shown text ends selected and in view.
        bool matched = false;
        // The scan runs downward, and each match selects and scrolls, so among equal texts the
        // smallest index is handled last and stays.
        for (uint32_t n = list->GetItemCount(); n-- > 0;)
        {
            if (list->GetItemText(n) == GetText())
            {
                list->SelectItems(int32_t(n), -1, true);
                list->EnsureItemVisible(n);
                matched = true;
            }
        }
        if (!matched && list->SelectItems(0, -1, true) >= 0)
            list->EnsureItemVisible(0);
    }
    list->SetVisible(show);
    if (opening)
    {
        if (list->IsPopupMode() && mPressed[0])
        {
            // The press that opened the list goes on in the list: dragging over it and releasing chooses.
            const PointD inList(mPressPoint.x - list->GetX(), mPressPoint.y - list->GetY());
            static_cast<UITarget*>(list.Get())
                ->CaptureMouse(1, int32_t(std::lround(inList.x)), int32_t(std::lround(inList.y)));
        }
        // The focus goes to the list so its keys arrive with the list passed through, which
        // OnTabKey checks.
        list->SetFocus(true);
    }
    UpdateLook();
    return S_OK;
}

void LComboBox::ShowChoiceText(const WString& text)
{
    LControl::SetText(text, true);
    if (mTextBox)
        mTextBox->SetText(text);
}

int32_t LComboBox::SetSelectedIndex(int32_t index)
{
    return SelectIndex(index, mChoosingByText);
}

int32_t LComboBox::SelectIndex(int32_t index, bool keepText)
{
    if (!mListBox)
    {
        mSelectedIndex = -1;
        return -1;
    }
    const RCPtr<LControl> hold(this);
    // A negative index never reaches the list; a success from SelectItems is the chosen index.
    const int32_t result = index < 0 ? E_INVALIDARG : mListBox->SelectItems(index, index, true);
    if (result < 0)
    {
        // No choice: nothing stays selected and nothing of the former choice stays shown.
        mSelectedIndex = -1;
        mListBox->ClearSelection();
        if (!keepText)
            ShowChoiceText(WString());
        return -1;
    }
    // Choosing the current index again still refreshes the text but sends nothing; for example, 2
    // then 2 gives no NID_SELECTION_CHANGE.
    const bool changed = result != mSelectedIndex;
    mSelectedIndex = result;
    ShowChoiceText(mListBox->GetItemText(uint32_t(result)));
    if (changed)
        DistributeNotification(u"NID_SELECTION_CHANGE");
    return mSelectedIndex;
}

int32_t LComboBox::SetItemCount(uint32_t count)
{
    if (!mListBox)
        return E_FAIL;
    const RCPtr<LControl> hold(this);
    const int32_t result = mListBox->SetItemCount(count);
    // Shrinking past the choice clears it. For example, a choice of 5 with a new count of 3
    // becomes -1 and an empty text.
    if (mSelectedIndex >= 0 && uint32_t(mSelectedIndex) >= count)
        SetSelectedIndex(-1);
    // An open list is placed again, because its height depends on the item count.
    if (IsDropDownOpen())
        ShowDropDown(true);
    return result;
}

int32_t LComboBox::AddItem(const WString& text)
{
    return InsertItemAt(GetItemCount(), LWrapperStringable<WString>::Create(text));
}

int32_t LComboBox::InsertItemAt(uint32_t index, const ConstRCPtr<LTaggableObject>& data)
{
    if (!data)
        return E_INVALIDARG;
    if (!mListBox)
        return E_FAIL;
    const RCPtr<LControl> hold(this);
    const int32_t inserted = mListBox->InsertItem(index, data);
    if (inserted < 0)
        return inserted;
    // An insert at or before the choice moves it without a notification; for example, choice 2
    // with an insert at 1 becomes 3. With no choice, a new item whose text equals the shown text
    // is chosen.
    if (mSelectedIndex >= inserted)
        ++mSelectedIndex;
    else if (mSelectedIndex < 0 && data->ToString() == GetText())
        SetSelectedIndex(inserted);
    return inserted;
}

ConstRCPtr<LTaggableObject> LComboBox::GetItemData(uint32_t index) const
{
    return mListBox ? mListBox->GetItemData(index) : ConstRCPtr<LTaggableObject>();
}

int32_t LComboBox::SetText(const WString& text)
{
    const RCPtr<LControl> hold(this);
    // When the base does not take the text, 1 comes back without any search.
    if (!LControl::SetText(text, true))
        return 1;
    if (mListBox)
    {
        // Through the virtual choice, so that a derived combo box follows a choice made by its text.
        const FlagScope choosingByText(mChoosingByText);
        // FlagScope sets mChoosingByText, so SetSelectedIndex passes keepText and a text with no
        // matching item stays shown.
        SetSelectedIndex(mListBox->FindItem(text, mMatchCase));
    }
    return S_OK;
}

int32_t LComboBox::UpdateLook()
{
    // Focus on a child such as the list or text box counts as focus.
    const bool focus = HasFocus() || ContainsFocus();
    const bool over = mHover;
    int32_t look = 0;
    if (!IsEnabledInChain(true))
        look = 6;
    else if (IsDropDownOpen())
        look = over ? 5 : 4;
    else if (over)
        look = focus ? 3 : 2;
    else
        look = focus ? 1 : 0;
    return ShowLook(look);
}

int32_t LComboBox::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> hold(this);
    if (conditions)
    {
        // Only the rising edge of the left press records a point, relative to the combo box's
        // rectangle.
        const uint32_t risen = conditions->GetCurrent() & ~conditions->GetPrevious();
        if ((risen & kConditionPressedLeft) != 0)
            mPressPoint = PointD(conditions->GetPoint().x - mRect.x, conditions->GetPoint().y - mRect.y);
    }
    LDropDownControl::OnConditionsChanged(conditions);
    UpdateLook();
    return S_OK;
}

bool LComboBox::FindTyped(char16_t character)
{
    if (!mListBox || mListBox->GetItemCount() == 0)
        return false;
    const double now = NowSeconds();
    // The first character, or one after more than a second's pause, starts a new text.
    if (mLastTypedTime < 0.0 || now - mLastTypedTime > kTypedTextPause)
        mTyped = WString();
    mLastTypedTime = now;
    const char16_t unit[2] = {character, 0};
    mTyped += WString(unit);
    const uint32_t count = mListBox->GetItemCount();
    const bool open = IsDropDownOpen();
    const int32_t current = open ? mListBox->GetCaretIndex() : mSelectedIndex;
    // One character typed again and again steps through the items that begin with it; a longer text
    // may stay on the current item.
    bool repeated = true;
    for (uint32_t i = 1; i < mTyped.GetLength(); ++i)
        repeated = repeated && mTyped.GetData()[i] == mTyped.GetData()[0];
    const WString typed = repeated ? WString(unit).ToLower() : mTyped.ToLower();
    // A single character counts as repeated, so the search always starts after the current item.
    // For example, "b" then "b" steps to the next item beginning with b, while "ba" starts at the
    // current item and can stay on it.
    const uint32_t first = current < 0 ? 0u : uint32_t(current) + (repeated ? 1u : 0u);
    for (uint32_t k = 0; k < count; ++k)
    {
        // The search wraps around modulo the count.
        const uint32_t i = (first + k) % count;
        const WString text = mListBox->GetItemText(i);
        if (text.GetLength() < typed.GetLength() ||
            !(text.SubString(0, int32_t(typed.GetLength())).ToLower() == typed))
            continue;
        // In an open list only the list's selection moves and the choice waits for activation;
        // when closed, the item is chosen at once.
        if (open)
            mListBox->SelectItems(int32_t(i), -1, true);
        else
            SetSelectedIndex(int32_t(i));
        return true;
    }
    return true;
}

int32_t LComboBox::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return 1;
    const RCPtr<LControl> hold(this);
    // When closed, the down and enter words open the list; when open, Escape closes it. Typed
    // characters are searched either way, and 1 comes back for an unused key.
    const uint32_t word = PressedWordOf(*key);
    if (!IsDropDownOpen())
    {
        if (word == kDownWord || word == kEnterWord)
        {
            ShowDropDown(true);
            return S_OK;
        }
    }
    else if (IsEscape(*key))
    {
        ShowDropDown(false);
        return S_OK;
    }
    if (const char16_t character = TypedCharacterOf(*key); character != 0 && FindTyped(character))
        return S_OK;
    return 1;
}

int32_t LComboBox::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    // Escape closes the list in this path without checking whether it is open.
    if (IsEscape(*key))
    {
        ShowDropDown(false);
        return S_OK;
    }
    if (const char16_t character = TypedCharacterOf(*key); character != 0 && FindTyped(character))
        return S_OK;
    // Keys the list does not use stay away from the panels around the combo box, but the local hot keys
    // of its parts and the window's and the application's hot keys (open, save) still work while the
    // list is open.
    return LDropDownControl::OnKey(key);
}

int32_t LComboBox::OnTabKey(const ConstRCPtr<LKeyParam>& key)
{
    // Only a Tab that came through the list is handled here; any other goes to the base.
    if (!key || !mListBox || key->GetLastPassedThrough() != mListBox.Get())
        return LDropDownControl::OnTabKey(key);
    const RCPtr<LControl> hold(this);
    // The list is the combo box's only stop: the focus leaves both, as from the combo box itself.
    ShowDropDown(false);
    // Recording the combo box as passed through makes its parent move on as if the Tab came from
    // the combo box.
    key->AppendPassedThrough(this);
    return mParent ? mParent->OnTabKey(key) : S_OK;
}

int32_t LComboBox::OnListVisibility(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    UpdateLook();
    return 1;
}

int32_t LComboBox::OnListActivated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The list's caret item becomes the choice; a caret of -1 clears it.
    if (mListBox)
        SetSelectedIndex(mListBox->GetCaretIndex());
    return 1;
}

int32_t LComboBox::OnTextBoxForward(const RCPtr<LNotificationDistributor>&,
                                    const RCPtr<LNotification>& notification)
{
    if (notification)
        DistributeNotification(notification->GetId(), notification->GetParameter());
    return 1;
}

int32_t LComboBox::OnTextBoxValidated(const RCPtr<LNotificationDistributor>&,
                                      const RCPtr<LNotification>& notification)
{
    const RCPtr<LControl> hold(this);
    if (mListBox && mTextBox)
    {
        // The text box holds the validated text once it reports it.
        const WString text = mTextBox->GetText();
        // When nothing matches, the text is cleared, since mChoosingByText is not set here. With
        // mAddUnknownTexts, a nonempty text becomes a new last item and is chosen, before the
        // validated notification goes out.
        SetSelectedIndex(mListBox->SelectNextMatch(text, -1, mMatchCase));
        if (mSelectedIndex < 0 && mAddUnknownTexts && !text.IsEmpty())
            SetSelectedIndex(AddItem(text));
    }
    if (notification)
        DistributeNotification(notification->GetId(), notification->GetParameter());
    return 1;
}

int32_t LComboBox::OnTextBoxFocus(const RCPtr<LNotificationDistributor>&,
                                  const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions =
        notification ? dynamic_cast<const LConditionsParam*>(notification->GetParameter().Get()) : nullptr;
    // When the text box gains focus, the list is hidden; OnListVisibility then updates the look.
    if (conditions != nullptr && mListBox &&
        (conditions->GetCurrent() & ~conditions->GetPrevious() & kConditionHasFocus) != 0)
        mListBox->SetVisible(false);
    return 1;
}

WString LComboBox::GetToolTipText() const
{
    // A truncated text shows in full as the tooltip.
    if (IsTextTruncated())
        return GetText();
    return LDropDownControl::GetToolTipText();
}

int32_t LComboBox::ReleaseInternalReferences()
{
    // The child references are dropped before the base releases its own.
    mListBox = nullptr;
    mTextBox = nullptr;
    return LDropDownControl::ReleaseInternalReferences();
}

} // namespace Orb

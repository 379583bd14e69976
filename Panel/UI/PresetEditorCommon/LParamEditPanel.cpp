/*
 * Binds a byte layout to a panel's child controls. Initialize finds and checks each field's child,
 * wires its change notice to OnChildChange and sets its range. ApplyValue copies an engine value
 * into mValue and pushes every field into its child. OnChildChange writes the edited child's
 * setting back into mValue, and SendValue hands the whole value to the root module. mApplying
 * mutes the notices that ApplyValue's own writes cause, and mFields stays empty until every child
 * is found, so ApplyValue refuses values until then.
 */
#include "Panel/UI/PresetEditorCommon/LParamEditPanel.h"

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/NumericUpDown/LNumericUpDown.h"
#include "OrbFramework/Controls/TextBox/LTextBox.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <cmath>
#include <string>
#include <utility>

namespace Orb
{
namespace
{
// A child below the panel by a '/'-separated path of names.
RCPtr<LControl> FindByPath(LControl& panel, std::u16string_view path)
{
    RCPtr<LControl> at(&panel);
    // An empty path gives the panel itself. A name with no match makes at null and ends the walk;
    // for example, "noteMidiNoteSelector/numericUpDown" looks up the selector, then its
    // numericUpDown.
    while (at && !path.empty())
    {
        const size_t slash = path.find(u'/');
        const std::u16string_view name = path.substr(0, slash);
        at = at->FindChildByName(WString(std::u16string(name).c_str()));
        // npos means the last name was just used, and the empty view ends the loop.
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
    }
    return at;
}

std::string Utf8(std::u16string_view text)
{
    return WString(std::u16string(text).c_str()).ToUTF8().GetData();
}
} // namespace

LParamEditPanel::LParamEditPanel(LControl* parent, const WString& name, const ParamLayout& layout)
    : LControlClass(parent, name), mLayout(layout)
{
}

LParamEditPanel::~LParamEditPanel() = default;

int32_t LParamEditPanel::Initialize()
{
    const int32_t result = LPanel::Initialize();
    if (result < 0)
        return result;
    CreateClassHandler();
    // Cleared first, so a repeated Initialize that throws keeps no controls from an earlier run.
    mFields.clear();
    // Kept only once every child is found: a panel that failed its set-up shows no value.
    std::vector<RCPtr<LControl>> fields(mLayout.fields.size());
    for (const ParamField* found : FieldsInSetUpOrder(mLayout))
    {
        const ParamField& field = *found;
        RCPtr<LControl> control = FindByPath(*this, field.child);
        const bool choice = field.kind == ParamFieldKind::Choice;
        // A choice must be a combo box and every other kind a numeric control, because later code
        // casts by kind without checking again.
        const bool fits = control && (choice ? dynamic_cast<LComboBox*>(control.Get()) != nullptr
                                             : dynamic_cast<LNumericUpDown*>(control.Get()) != nullptr);
        // A pad without its note selector is refused as well: what it sends and shows needs the note.
        if (!fits)
            ORB_THROW_RUNTIME_ERROR("Null Pointer : Can not find child " + Utf8(MissingChildName(field)));
        AddRequiredHandler(&LParamEditPanel::OnChildChange, RCPtr<LNotificationDistributor>(control.Get()),
                           choice ? u"NID_SELECTION_CHANGE" : u"NID_VALUE_CHANGE", ORB_THROW_SITE);
        // Only a range FieldValueRange gives is set; a choice holding its bare item index keeps
        // the combo box's own range.
        if (const std::optional<ParamValueRange> range = FieldValueRange(field))
            control->SetValueRange(range->minimum, range->maximum, 0);
        // Three digits hold every MIDI number; the tempo field keeps its own length.
        if (field.kind == ParamFieldKind::Number)
        {
            auto* numeric = static_cast<LNumericUpDown*>(control.Get());
            if (numeric->GetTextBox())
                numeric->GetTextBox()->SetMaxLength(3);
        }
        // Stored at the field's index in the layout, not at its set-up position, so mFields lines
        // up with mLayout.fields; for example, the pad's mode field is looked up first but lands
        // in slot 3.
        fields[static_cast<size_t>(&field - mLayout.fields.data())] = control;
    }
    mFields = std::move(fields);
    return result;
}

RCPtr<LControl> LParamEditPanel::GetFieldControl(const ParamField& field) const
{
    // Matches by address, so the field must be an element of this panel's own layout; an equal
    // field from elsewhere gives null.
    for (size_t i = 0; i < mFields.size(); ++i)
        if (&mLayout.fields[i] == &field)
            return mFields[i];
    return {};
}

int LParamEditPanel::CurrentSetting(const ParamField& field) const
{
    const RCPtr<LControl> control = GetFieldControl(field);
    // Before a successful Initialize there is no control. kNoChoice is then stored, which a choice
    // ignores and a number clamps to its minimum.
    if (!control)
        return kNoChoice;
    if (field.kind == ParamFieldKind::Choice)
        return static_cast<LComboBox*>(control.Get())->GetSelectedIndex();
    // The numeric value is truncated toward zero, so 63.9 gives 63.
    return static_cast<int>(std::trunc(control->NormalizedToValue(control->GetNormalizedValue())));
}

int32_t LParamEditPanel::ApplyValue(const Variant& value)
{
    uint32_t length = 0;
    const uint8_t* data = value.GetData(length);
    // Refused when the length differs from the layout's or when set-up failed and left mFields
    // empty.
    if (data == nullptr || static_cast<int>(length) != mLayout.length ||
        mFields.size() != mLayout.fields.size())
        return E_FAIL;
    // A reference is held for the call, because the children's notices run during the writes
    // below.
    const RCPtr<LControl> hold(this);
    mValue.assign(data, data + length);
    // The children report each change they make; those are not edits of the user.
    mApplying = true;
    try
    {
        for (size_t i = 0; i < mFields.size(); ++i)
        {
            const ParamField& field = mLayout.fields[i];
            // A byte that names no item gives kNoChoice, which is set as the selected index.
            const int shown = ShownFieldValue(field, mValue);
            if (field.kind == ParamFieldKind::Choice)
                static_cast<LComboBox*>(mFields[i].Get())->SetSelectedIndex(shown);
            else
                mFields[i]->SetNormalizedValue(mFields[i]->ValueToNormalized(shown));
        }
    }
    catch (...)
    {
        // Cleared before the exception leaves; a flag left set would mute every later user edit.
        mApplying = false;
        throw;
    }
    mApplying = false;
    return S_OK;
}

int32_t LParamEditPanel::OnChildChange(const RCPtr<LNotificationDistributor>& sender,
                                       const RCPtr<LNotification>&)
{
    // A change caused by ApplyValue's own writes is not sent back to the engine.
    if (mApplying)
        return 1;
    if (static_cast<int>(mValue.size()) != mLayout.length)
    {
        // Nothing given yet: the value is what the children show.
        mValue.assign(static_cast<size_t>(mLayout.length), 0);
        // Every field's current child setting fills the fresh value, in layout order.
        for (const ParamField& field : mLayout.fields)
            StoreFieldValue(field, CurrentSetting(field), mValue);
    }
    // Only the field whose child sent the notice is rewritten. On a first edit that byte was just
    // written by the loop above, so the result is the same.
    for (size_t i = 0; i < mFields.size(); ++i)
        if (static_cast<LNotificationDistributor*>(mFields[i].Get()) == sender.Get())
            StoreFieldValue(mLayout.fields[i], CurrentSetting(mLayout.fields[i]), mValue);
    // Sent on every user edit, even when the stored byte did not change.
    SendValue();
    return 1;
}

void LParamEditPanel::SendValue()
{
    const RCPtr<LControl> root = GetRootControl();
    auto* module = dynamic_cast<IRootModule*>(root.Get());
    // Without a root that is an IRootModule, the edit stays only in mValue.
    if (module == nullptr)
        return;
    Variant value;
    value.SetFromBytes(Variant::TypeBytes, mValue.data(), static_cast<uint32_t>(mValue.size()));
    // The descriptor carries the panel module's first parameter id, and the bytes are the whole
    // kept value.
    module->OnParamValueChanged(ParamDescriptor(GetPanelModule().GetFirstParamID()), value);
}

} // namespace Orb

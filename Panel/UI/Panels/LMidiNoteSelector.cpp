/*
 * Sets up a note field with a range of 0 to 127 and two labels, and refreshes both labels from
 * their string tables on every value change of the field. The initialisation fails by throwing if
 * any of the three children is missing or of the wrong class.
 */
#include "Panel/UI/Panels/LMidiNoteSelector.h"

#include "OrbFramework/Controls/Label/LLabel.h"
#include "OrbFramework/Controls/NumericUpDown/LNumericUpDown.h"
#include "OrbFramework/Utilities/Storage/Array.h"

#include <cmath>
#include <string>

namespace Orb
{

LMidiNoteSelector::LMidiNoteSelector(LControl* parent, const WString& name) : LControlClass(parent, name) {}

LMidiNoteSelector::~LMidiNoteSelector() = default;

int32_t LMidiNoteSelector::Initialize()
{
    const int32_t result = LPanel::Initialize();
    if (result < 0)
        return result;
    CreateClassHandler();
    // Accepts a child only if it exists and has the expected class (numeric field or label);
    // otherwise it throws a runtime error naming the child.
    const auto find = [this](const char16_t* name, bool numeric)
    {
        RCPtr<LControl> child = FindChildByName(name);
        const bool fits = child && (numeric ? dynamic_cast<LNumericUpDown*>(child.Get()) != nullptr
                                            : dynamic_cast<LLabel*>(child.Get()) != nullptr);
        if (!fits)
            ORB_THROW_RUNTIME_ERROR("Null Pointer : Can not find child " +
                                    std::string(WString(name).ToUTF8().GetData()));
        return child;
    };
    mNoteNameLabel = find(u"noteNameLabel", false);
    mOctaveNameLabel = find(u"octaveNameLabel", false);
    mNoteField = find(u"numericUpDown", true);
    mNoteField->SetValueRange(0, 127, 0);
    // Filled once before the handler is added, so the starting value shows without a change
    // notification.
    UpdateLabels();
    AddRequiredHandler(&LMidiNoteSelector::OnNoteChange, RCPtr<LNotificationDistributor>(mNoteField.Get()),
                       u"NID_VALUE_CHANGE", ORB_THROW_SITE);
    return 0;
}

int32_t LMidiNoteSelector::SetLabelTextFromTable(const RCPtr<LStringTable>& table, uint32_t index,
                                                 LControl& label)
{
    // A label without a table keeps its text and reports 0.
    if (!table)
        return 0;
    Array<StringPair> entries;
    const int32_t result = table->GetAllStrings(entries);
    // A failed table read returns its error. An index at or past the end returns the read's result
    // with the label unchanged.
    if (result < 0 || index >= entries.GetCount())
        return result;
    return label.SetText(entries.GetAt(index).second);
}

int32_t LMidiNoteSelector::OnNoteChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    UpdateLabels();
    return 1;
}

void LMidiNoteSelector::UpdateLabels()
{
    const double value = mNoteField->NormalizedToValue(mNoteField->GetNormalizedValue());
    // Truncation drops any fraction. Example: 61 picks entry 61 % 12 = 1 of the note table and
    // entry 61 / 12 = 5 of the octave table.
    const auto note = static_cast<uint32_t>(std::trunc(value));
    SetLabelTextFromTable(mNoteNameLabel->GetStringTable(), note % 12, *mNoteNameLabel);
    SetLabelTextFromTable(mOctaveNameLabel->GetStringTable(), note / 12, *mOctaveNameLabel);
}

} // namespace Orb

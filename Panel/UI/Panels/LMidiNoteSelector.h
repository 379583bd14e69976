// "PresetEditor.MidiNoteSelector": a pad's note field with two labels naming the note ("C#") and its
// octave ("4"), each from its own string table's items in id order. It has no parameter of its own: the
// pad reads and writes the note through the field "numericUpDown", and the labels follow the field.
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"

namespace Orb
{

class LMidiNoteSelector : public LControlClass<LMidiNoteSelector, LPanel>
{
public:
    LMidiNoteSelector(LControl* parent, const WString& name);

    int32_t Initialize() override;

    // The text of the table's entry at that position (entries sorted by id) into the label; an index
    // at or past the end changes nothing.
    virtual int32_t SetLabelTextFromTable(const RCPtr<LStringTable>& table, uint32_t index, LControl& label);

protected:
    ~LMidiNoteSelector() override;

private:
    int32_t OnNoteChange(const RCPtr<LNotificationDistributor>& sender,
                         const RCPtr<LNotification>& notification);
    void UpdateLabels();

    RCPtr<LControl> mNoteNameLabel;
    RCPtr<LControl> mOctaveNameLabel;
    RCPtr<LControl> mNoteField;
};

} // namespace Orb

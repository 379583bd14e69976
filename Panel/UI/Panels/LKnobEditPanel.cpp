/*
 * Edits one knob with the knob layout, passing each value to ApplyValue, and numbers its name
 * label when the ids are handed out.
 */
#include "Panel/UI/Panels/LKnobEditPanel.h"

namespace Orb
{

LKnobEditPanel::LKnobEditPanel(LControl* parent, const WString& name)
    : LParamEditPanel(parent, name, KnobParamLayout())
{
}

LKnobEditPanel::~LKnobEditPanel() = default;

// Descriptor and flag are unused; ApplyValue takes the whole value.
int32_t LKnobEditPanel::SetParamValueLocal(const ParamDescriptor&, const Variant& value, bool)
{
    return ApplyValue(value);
}

} // namespace Orb

#include "OrbFramework/Controls/Label/LLabel.h"
#include "Panel/Application/Version.h"

namespace Orb
{

void LKnobEditPanel::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    // A skin without the label is skipped. The index counts from 0, so index 2 shows 3.
    if (const RCPtr<LControl> label = FindChildByName(u"knobNameLabel"))
    {
        // The skin's text is filled, never used as a format.
        label->SetText(ReplaceNumberPlaceholder(label->GetText(), index + 1));
    }
    // The ids are stored only after the label text is filled.
    IHardwareKnob::SetFirstParamID(parent, firstParamId, index);
}

} // namespace Orb

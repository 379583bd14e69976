/*
 * Finds its eight knob panels after the base panel initialises, and hands them out as knob
 * interfaces by position 0 to 7.
 */
#include "Panel/UI/Panels/LKnobGroupPanel.h"

#include "Panel/UI/Panels/BankMembers.h"

namespace Orb
{

LKnobGroupPanel::LKnobGroupPanel(LControl* parent, const WString& name) : LControlClass(parent, name) {}

LKnobGroupPanel::~LKnobGroupPanel() = default;

int32_t LKnobGroupPanel::Initialize()
{
    // On failure of the base, no member is looked up.
    const int32_t result = LPanel::Initialize();
    if (result < 0)
        return result;
    CreateClassHandler();
    // Throws E_FAIL if any of the eight is missing.
    mMembers = FindBankMembers<LKnobEditPanel>(*this, u"knob", ORB_THROW_SITE);
    return result;
}

RCPtr<IHardwareKnob> LKnobGroupPanel::GetKnob(int32_t index)
{
    // An index outside 0..7 gives an empty pointer.
    return BankMemberAt<IHardwareKnob>(mMembers, index);
}

} // namespace Orb
